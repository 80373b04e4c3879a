// A small static file server on a loopback port: the embedded configuration host. It serves
// regular files below its folder and nothing else: no directory listings, no path that
// climbs out of the folder, no symbolic link that leads outside it.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace confighost {

// The file that `requestPath` (already percent-decoded) names below `root`, or nothing when it
// must not be served.
[[nodiscard]] std::optional<std::filesystem::path> ResolveServedFile(
    const std::filesystem::path& canonicalRoot, std::string_view requestPath);

class StaticFileServer {
  public:
    explicit StaticFileServer(std::filesystem::path root);
    ~StaticFileServer();
    StaticFileServer(const StaticFileServer&) = delete;
    StaticFileServer& operator=(const StaticFileServer&) = delete;

    // Listens on 127.0.0.1:`port` (0: any free port) on a thread of its own. False, with a
    // log line, when the folder is missing or the port cannot be bound.
    bool Start(int port = 0);
    void Stop();

    [[nodiscard]] int port() const { return port_; }
    // "http://127.0.0.1:PORT"
    [[nodiscard]] std::string baseUrl() const;
    // Paths requested so far, in order.
    [[nodiscard]] std::vector<std::string> requestedPaths() const;

  private:
    std::filesystem::path root_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> requested_;
};

}  // namespace confighost
