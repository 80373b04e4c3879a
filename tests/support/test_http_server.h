// A real HTTP server on a free loopback port for tests, with routes the test writes: normal
// documents, error pages, redirects, and hosts that stall or never stop sending.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace testing_support {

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
            released_.wait(lock, [this] { return stopping_; });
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
    bool stopping_ = false;
};

}  // namespace testing_support
