/*
 * Fetches HTTP addresses without blocking, with libcurl doing the transfers. Get checks the
 * address and queues a Transfer; Poll moves the bytes and, when a transfer ends, either records
 * the outcome through Finish or calls Begin again for the next redirect. The caller and the
 * Transfer share one Request: Poll writes the result there, and a caller that drops its pointer
 * cancels the download. transfers_ has no lock, so Get, Poll and the destructor must not overlap.
 */
#include "backends/sdl/curl_http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/log.h"

namespace desktop {
namespace {

std::string Lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool IsLoopbackHost(std::string host) {
    host = Lowercase(std::move(host));
    if (host == "localhost" || host == "[::1]" || host == "::1") {
        return true;
    }
    // A dotted IPv4 literal in 127.0.0.0/8.
    int parts = 0;
    int first = -1;
    std::size_t start = 0;
    // The bound includes size() so that a trailing dot is noticed: in "127.0.0.1." the last start
    // equals the length, the part is empty and the host is refused.
    while (start <= host.size()) {
        const std::size_t dot = host.find('.', start);
        const std::string part =
            host.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // The length and digit tests come before std::stoi, which therefore sees one to three
        // digits and cannot throw.
        if (part.empty() || part.size() > 3 ||
            !std::all_of(part.begin(), part.end(),
                         [](unsigned char c) { return std::isdigit(c); }) ||
            std::stoi(part) > 255) {
            return false;
        }
        if (parts == 0) {
            first = std::stoi(part);
        }
        ++parts;
        if (dot == std::string::npos) {
            break;
        }
        start = dot + 1;
    }
    return parts == 4 && first == 127;
}

void CurlInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// Used for the first address and again for each redirect target. libcurl parses the text here and
// also fetches it later, so both work from the same reading of the host. No scheme is guessed:
// "example.com/a" does not parse and is refused.
bool IsAllowedAddress(const std::string& url, std::string& why) {
    CURLU* parsed = curl_url();
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        curl_url_cleanup(parsed);
        why = "\"" + url + "\" is not a valid address";
        return false;
    }
    char* scheme = nullptr;
    char* host = nullptr;
    curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0);
    curl_url_get(parsed, CURLUPART_HOST, &host, 0);
    // Copied before curl_free releases libcurl's strings. A missing part becomes empty text, which
    // matches neither scheme below.
    const std::string schemeText = scheme != nullptr ? Lowercase(scheme) : "";
    const std::string hostText = host != nullptr ? host : "";
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(parsed);
    if (schemeText == "https") {
        return true;
    }
    if (schemeText == "http" && IsLoopbackHost(hostText)) {
        return true;
    }
    why = schemeText == "http"
              ? "plain HTTP is allowed only to this computer, not to \"" + hostText + "\""
              : "the scheme \"" + schemeText + "\" is not allowed";
    return false;
}

class CurlHttpClient::Request final : public platform::HttpRequest {
  public:
    bool done() const override { return done_; }
    const platform::HttpResult& result() const override { return result_; }

    bool done_ = false;
    platform::HttpResult result_;
};

// Stays at one heap address for its whole life, because libcurl holds raw pointers to it and to
// its error buffer. That is why transfers_ stores unique_ptr: the vector may grow or shift without
// moving the Transfer itself.
struct CurlHttpClient::Transfer {
    CURL* easy = nullptr;
    std::shared_ptr<Request> request;
    std::string url;
    std::string body;
    int redirects = 0;
    bool tooLarge = false;
    std::size_t maxBody = 0;
    char error[CURL_ERROR_SIZE] = {};

    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        // A body may reach maxBody exactly: with a limit of 100 and 90 bytes held, 10 more fit and
        // 11 end the transfer. libcurl reports a short count as a write error, so tooLarge keeps
        // the real reason for Poll.
        if (self->body.size() + bytes > self->maxBody) {
            self->tooLarge = true;
            return 0;  // ends the transfer, also when the server sent no length
        }
        self->body.append(data, bytes);
        return bytes;
    }
};

CurlHttpClient::CurlHttpClient(HttpSettings settings) : settings_(std::move(settings)) {
    CurlInitOnce();
    multi_ = curl_multi_init();
}

// Each easy handle leaves the multi handle before it is freed, and the multi handle goes last. A
// Request still held by a caller stays valid but never becomes done.
CurlHttpClient::~CurlHttpClient() {
    for (auto& transfer : transfers_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer->easy);
        curl_easy_cleanup(transfer->easy);
    }
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::shared_ptr<platform::HttpRequest> CurlHttpClient::Get(const std::string& url) {
    std::string why;
    if (!IsAllowedAddress(url, why)) {
        return std::make_shared<platform::FinishedRequest>(
            platform::HttpResult{false, 0, {}, "refused: " + why, url});
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::make_shared<Request>();
    transfer->url = url;
    transfer->maxBody = settings_.maxBodyBytes;
    transfer->easy = curl_easy_init();
    Begin(*transfer);
    std::shared_ptr<platform::HttpRequest> request = transfer->request;
    transfers_.push_back(std::move(transfer));
    return request;
}

// Starts one hop, the first or a redirected one, from transfer.url. The easy handle must not be in
// multi_ at this point. The redirect count is left alone, since it covers the whole chain, while
// the timeouts start afresh for each hop.
void CurlHttpClient::Begin(Transfer& transfer) {
    CURL* easy = transfer.easy;
    curl_easy_reset(easy);
    transfer.body.clear();
    transfer.tooLarge = false;
    transfer.error[0] = '\0';
    curl_easy_setopt(easy, CURLOPT_URL, transfer.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);  // followed here, under our rules
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, settings_.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Together with the limit of 1 above, this ends a transfer that averages under one byte per
    // second for that many seconds.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, settings_.stallTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, settings_.totalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(settings_.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, settings_.userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.error);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
}

void CurlHttpClient::Poll() {
    auto* multi = static_cast<CURLM*>(multi_);
    // Requests nobody waits for any more are cancelled.
    for (std::size_t i = transfers_.size(); i-- > 0;) {
        // A count of 1 means only the Transfer still holds the Request. Going from the back, an
        // erase shifts only entries already visited.
        if (transfers_[i]->request.use_count() == 1) {
            curl_multi_remove_handle(multi, transfers_[i]->easy);
            curl_easy_cleanup(transfers_[i]->easy);
            transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (transfers_.empty()) {
        return;
    }
    // A few rounds while sockets are ready, never waiting: a reply from a nearby host then
    // arrives within one frame instead of one protocol step per frame.
    int running = 0;
    curl_multi_perform(multi, &running);
    for (int round = 0; round < 8 && running > 0; ++round) {
        int ready = 0;
        if (curl_multi_wait(multi, nullptr, 0, 0, &ready) != CURLM_OK || ready == 0) {
            break;
        }
        curl_multi_perform(multi, &running);
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        // Read before the handle is removed below, because curl_multi_remove_handle invalidates
        // the message.
        const CURLcode code = message->data.result;
        Transfer* finished = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &finished);
        auto it = std::find_if(transfers_.begin(), transfers_.end(),
                               [finished](const auto& t) { return t.get() == finished; });
        if (it == transfers_.end()) {
            continue;
        }
        Transfer& transfer = **it;
        platform::HttpResult& result = transfer.request->result_;
        result.finalUrl = transfer.url;
        // Needed on every path from here: Begin adds the handle again and Finish frees it, and
        // neither may happen while it is still in the multi handle.
        curl_multi_remove_handle(multi, transfer.easy);
        if (code != CURLE_OK) {
            result.transportOk = false;
            result.error =
                transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED
                    ? "the reply is larger than " + std::to_string(settings_.maxBodyBytes) +
                          " bytes"
                    : std::string(curl_easy_strerror(code)) +
                          (transfer.error[0] != '\0' ? std::string(" (") + transfer.error + ")"
                                                     : std::string());
            Finish(static_cast<std::size_t>(it - transfers_.begin()));
            continue;
        }
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        char* location = nullptr;
        // libcurl gives the target as an absolute address even though it does not follow it. A 3xx
        // reply without one, such as 304, is delivered as an ordinary result.
        curl_easy_getinfo(transfer.easy, CURLINFO_REDIRECT_URL, &location);
        if (status >= 300 && status < 400 && location != nullptr) {
            std::string next = location;
            std::string why;
            // With a limit of 5, redirects 0 to 4 pass and the sixth redirect fails. finalUrl then
            // remains the address that sent it, and the refused target appears in the error.
            if (transfer.redirects >= settings_.maxRedirects) {
                result.error = "more than " + std::to_string(settings_.maxRedirects) +
                               " redirects, last to " + next;
            } else if (!IsAllowedAddress(next, why)) {
                result.error = "redirect refused: " + why;
            } else {
                ++transfer.redirects;
                transfer.url = std::move(next);
                // Only queued here; the new hop makes progress at the next Poll.
                Begin(transfer);
                continue;
            }
            result.transportOk = false;
            Finish(static_cast<std::size_t>(it - transfers_.begin()));
            continue;
        }
        // Any complete reply counts as transport success, a 404 included; the caller has to look
        // at status.
        result.transportOk = true;
        result.status = status;
        result.body = std::move(transfer.body);
        Finish(static_cast<std::size_t>(it - transfers_.begin()));
    }
}

// Expects the result to be filled in and the handle to be out of multi_. The erase destroys the
// Transfer and shifts later indices, so callers must not touch their reference or iterator
// afterwards.
void CurlHttpClient::Finish(std::size_t index) {
    Transfer& transfer = *transfers_[index];
    transfer.request->done_ = true;
    curl_easy_cleanup(transfer.easy);
    transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace desktop
