// A real HTTP server on a free loopback port for tests, with routes the test writes: normal
// documents, error pages, redirects, hosts that stall or never stop sending, and one route
// per fault a configuration host can show (ServeFault).
#pragma once

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// What a faulty host does with a request. Documents are wrong for every loader at once: each
// one's required member is missing, mistyped or unreadable.
enum class HostFault {
    NotFoundHtml,         // 404 with an HTML page
    NotFoundJson,         // 404 with a valid document
    ServerErrorHtml,      // 500 with an HTML page
    ServerErrorJson,      // 500 with a valid document
    InvalidJson,          // 200, a document cut short
    WrongTypes,           // 200, every required member of the wrong type
    Stall,                // accepts, then sends nothing
    Trickle,              // 2 bytes a second, for ever
    EndlessBody,          // chunks for ever
    HugeWithLength,       // 10 MB announced by Content-Length
    HugeWithoutLength,    // 10 MB in chunks, no length
    GzipBomb,             // a small gzip body that inflates to 64 MB
    EndlessHeaders,       // header lines far past any sane size
    RedirectLoop,         // redirects to itself
    RedirectToFile,       // redirects to file:///etc/passwd
    RedirectToPlainHttp,  // redirects to http:// on an outside host
    DeepNesting,          // 200, a document of arrays nested 100000 deep
    HugeNumbers,          // 200, numbers past any double and any integer
    InvalidUtf8,          // 200, strings that are not UTF-8
};

inline const char* HostFaultName(HostFault fault) {
    static const char* const kNames[] = {"NotFoundHtml",
                                         "NotFoundJson",
                                         "ServerErrorHtml",
                                         "ServerErrorJson",
                                         "InvalidJson",
                                         "WrongTypes",
                                         "Stall",
                                         "Trickle",
                                         "EndlessBody",
                                         "HugeWithLength",
                                         "HugeWithoutLength",
                                         "GzipBomb",
                                         "EndlessHeaders",
                                         "RedirectLoop",
                                         "RedirectToFile",
                                         "RedirectToPlainHttp",
                                         "DeepNesting",
                                         "HugeNumbers",
                                         "InvalidUtf8"};
    return kNames[static_cast<int>(fault)];
}

// `text` compressed as a gzip stream.
inline std::string Gzipped(const std::string& text) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// An address on this computer where nothing listens: connections are refused.
inline std::string RefusedUrl(const std::string& path = "") {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    bind(probe, reinterpret_cast<sockaddr*>(&address), length);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);  // bound but never listening, and now closed: the port refuses
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + path;
}

class TestHttpServer {
  public:
    TestHttpServer() = default;
    ~TestHttpServer() { Stop(); }
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    // Routes are added before Start.
    httplib::Server& server() { return server_; }

    void Serve(const std::string& path, std::string body, int status = 200,
               std::string type = "application/json") {
        server_.Get(path, [this, body = std::move(body), status, type = std::move(type)](
                              const httplib::Request&, httplib::Response& response) {
            ++requests;
            response.status = status;
            response.set_content(body, type.c_str());
        });
    }
    void Redirect(const std::string& path, std::string target) {
        server_.Get(path, [this, target = std::move(target)](const httplib::Request&,
                                                             httplib::Response& response) {
            ++requests;
            response.set_redirect(target);
        });
    }
    // Accepts the request and sends nothing until the server stops.
    void Stall(const std::string& path) {
        server_.Get(path, [this](const httplib::Request&, httplib::Response& response) {
            ++requests;
            std::unique_lock lock(mutex_);
            released_.wait(lock, [this] { return stopping_.load(); });
            response.set_content("{}", "application/json");
        });
    }
    // Sends a body that never ends, in chunks, for as long as the client reads. Its type is one
    // the server does not compress: compressing the chunks could hold back every byte for
    // longer than a client's stall limit on a busy machine.
    void Endless(const std::string& path) {
        server_.Get(path, [this](const httplib::Request&, httplib::Response& response) {
            ++requests;
            response.set_chunked_content_provider(
                "application/octet-stream", [this](std::size_t, httplib::DataSink& sink) {
                    const std::string chunk(64 * 1024, ' ');
                    return !stopping_ && sink.write(chunk.data(), chunk.size());
                });
        });
    }

    void ServeFault(const std::string& path, HostFault fault) {
        constexpr const char* kValid =
            R"({"versionPopUp": {}, "parameters": [], "collection": []})";
        const std::string html = "<html><body>Something went wrong</body></html>";
        switch (fault) {
            case HostFault::NotFoundHtml:
                return Serve(path, html, 404, "text/html");
            case HostFault::NotFoundJson:
                return Serve(path, kValid, 404);
            case HostFault::ServerErrorHtml:
                return Serve(path, html, 500, "text/html");
            case HostFault::ServerErrorJson:
                return Serve(path, kValid, 500);
            case HostFault::InvalidJson:
                return Serve(path, R"({"versionPopUp": {"minVer)");
            case HostFault::WrongTypes:
                return Serve(path, R"({"versionPopUp": [1], "parameters": {}, "collection": "a"})");
            case HostFault::Stall:
                return Stall(path);
            case HostFault::Trickle:
                return Trickle(path);
            case HostFault::EndlessBody:
                return Endless(path);
            case HostFault::HugeWithLength:
                return Serve(path, std::string(10'000'000, ' '), 200, "application/octet-stream");
            case HostFault::HugeWithoutLength:
                return Chunked(path, std::string(10'000'000, ' '));
            case HostFault::GzipBomb:
                return GzipBomb(path);
            case HostFault::EndlessHeaders:
                return EndlessHeaders(path);
            case HostFault::RedirectLoop:
                return Redirect(path, path);
            case HostFault::RedirectToFile:
                return Redirect(path, "file:///etc/passwd");
            case HostFault::RedirectToPlainHttp:
                return Redirect(path, "http://config.example.org" + path);
            case HostFault::DeepNesting:
                return Serve(path, std::string(100'000, '[') + std::string(100'000, ']'));
            case HostFault::HugeNumbers:
                return Serve(path, R"({"versionPopUp": 1e99999, "parameters": -1e99999,
                    "collection": 123456789012345678901234567890, "timeBetweenAds": 1e400})");
            case HostFault::InvalidUtf8:
                return Serve(path,
                             "{\"versionPopUp\": {\"minVersion\": \"\xff\xfe\xc0\xaf\"},"
                             " \"parameters\": [\"\xed\xa0\x80\"],"
                             " \"collection\": [\"\x80\"]}");
        }
    }
    // Two bytes a second, never ending.
    void Trickle(const std::string& path) {
        server_.Get(path, [this](const httplib::Request&, httplib::Response& response) {
            ++requests;
            response.set_chunked_content_provider(
                "application/octet-stream", [this](std::size_t, httplib::DataSink& sink) {
                    std::unique_lock lock(mutex_);
                    if (released_.wait_for(lock, std::chrono::milliseconds(500),
                                           [this] { return stopping_.load(); })) {
                        return false;
                    }
                    lock.unlock();
                    return sink.write(" ", 1);
                });
        });
    }
    // The whole body in 64 KiB chunks, with no length announced.
    void Chunked(const std::string& path, std::string body) {
        server_.Get(path, [this, body = std::move(body)](const httplib::Request&,
                                                         httplib::Response& response) {
            ++requests;
            response.set_chunked_content_provider(
                "application/octet-stream",
                [this, &body](std::size_t offset, httplib::DataSink& sink) {
                    if (stopping_) {
                        return false;
                    }
                    if (offset >= body.size()) {
                        sink.done();
                        return true;
                    }
                    return sink.write(body.data() + offset,
                                      std::min<std::size_t>(64 * 1024, body.size() - offset));
                });
        });
    }
    void GzipBomb(const std::string& path) {
        const std::string bomb = Gzipped(std::string(64 * 1024 * 1024, '['));
        server_.Get(path, [this, bomb](const httplib::Request&, httplib::Response& response) {
            ++requests;
            response.set_header("Content-Encoding", "gzip");
            response.set_content(bomb, "application/octet-stream");
        });
    }
    // 16 MB of header lines before a valid document.
    void EndlessHeaders(const std::string& path) {
        server_.Get(path, [this](const httplib::Request&, httplib::Response& response) {
            ++requests;
            const std::string value(200, 'x');
            for (int i = 0; i < 80'000; ++i) {
                response.headers.emplace("X-Padding-" + std::to_string(i), value);
            }
            response.set_content(R"({"versionPopUp": {}, "parameters": [], "collection": []})",
                                 "application/json");
        });
    }

    void Start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop before the server runs would be lost; a server that never runs fails loudly.
        for (int waited = 0; !server_.is_running() && waited < 5000; ++waited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!server_.is_running()) {
            throw std::runtime_error("the test HTTP server did not start");
        }
    }
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        server_.stop();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    [[nodiscard]] int port() const { return port_; }
    [[nodiscard]] std::string url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    std::atomic<int> requests{0};

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable released_;
    std::atomic<bool> stopping_{false};  // also read by the chunk providers, unlocked
};

}  // namespace testing_support
