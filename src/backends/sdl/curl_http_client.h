// The desktop HTTP client: libcurl's multi interface, advanced by Poll once per frame.
// Remote hosts only over HTTPS with certificate checks; plain HTTP only to loopback
// addresses. Redirects are followed here, under the same rule, at most `maxRedirects` times.
// A host that does not connect, or stops sending, ends as a transport failure; so does a body
// over `maxBodyBytes`.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/http.h"

namespace desktop {

struct HttpSettings {
    long connectTimeoutMs = 10'000;
    // No byte for this long ends the transfer.
    long stallTimeoutSeconds = 15;
    // The whole transfer, redirects not included.
    long totalTimeoutMs = 60'000;
    std::size_t maxBodyBytes = platform::kMaxReplyBytes;
    int maxRedirects = 5;
    std::string userAgent;
};

// Whether `url` may be fetched: https to any host, http only to a loopback address. On
// refusal, `why` says so.
[[nodiscard]] bool IsAllowedAddress(const std::string& url, std::string& why);

class CurlHttpClient final : public platform::HttpClient {
  public:
    explicit CurlHttpClient(HttpSettings settings);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    std::shared_ptr<platform::HttpRequest> Get(const std::string& url) override;
    void Poll() override;

    [[nodiscard]] std::size_t activeTransfers() const { return transfers_.size(); }

  private:
    struct Transfer;
    class Request;

    void Begin(Transfer& transfer);
    void Finish(std::size_t index);

    HttpSettings settings_;
    void* multi_;  // CURLM*, kept out of this header
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace desktop
