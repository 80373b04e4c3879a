// HTTP GET for documents and images. A request is started at once and completes on a later
// frame: the main loop polls the client once per frame, and nothing blocks the main thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace platform {

// The largest reply body the app accepts; a larger one ends as a transport failure.
inline constexpr std::size_t kMaxReplyBytes = 1024 * 1024;

struct HttpResult {
    // A reply arrived, whatever its status (see IsSuccessStatus); false for transport failures (no
    // connection, refused address, time-out, a body over the size limit, a redirect that is not
    // allowed).
    bool transportOk = false;
    long status = 0;
    std::string body;
    // What went wrong, for log lines, when transportOk is false.
    std::string error;
    // The address that answered, after redirects.
    std::string finalUrl;
};

// 2xx: the reply carries what was asked for.
[[nodiscard]] inline bool IsSuccessStatus(long status) {
    return status >= 200 && status < 300;
}

class HttpRequest {
  public:
    virtual ~HttpRequest() = default;
    [[nodiscard]] virtual bool done() const = 0;
    // Meaningful once done() is true.
    [[nodiscard]] virtual const HttpResult& result() const = 0;
};

class HttpClient {
  public:
    virtual ~HttpClient() = default;
    // Dropping the last reference to an unfinished request cancels it.
    [[nodiscard]] virtual std::shared_ptr<HttpRequest> Get(const std::string& url) = 0;
    // Moves every transfer forward without blocking; called once per frame on the main loop.
    virtual void Poll() = 0;
};

// A request that is finished from the start: for refusals decided before any transfer.
class FinishedRequest final : public HttpRequest {
  public:
    explicit FinishedRequest(HttpResult result) : result_(std::move(result)) {}
    bool done() const override { return true; }
    const HttpResult& result() const override { return result_; }

  private:
    HttpResult result_;
};

}  // namespace platform
