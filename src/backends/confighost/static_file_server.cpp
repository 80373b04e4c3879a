#include "backends/confighost/static_file_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/log.h"

namespace confighost {
namespace {

std::string ContentType(const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    if (extension == ".json")
        return "application/json; charset=utf-8";
    if (extension == ".png")
        return "image/png";
    if (extension == ".jpg" || extension == ".jpeg")
        return "image/jpeg";
    if (extension == ".txt")
        return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

// A request's path and query as the log shows them: bytes outside printable ASCII escaped, so a
// client cannot write control characters into the log.
std::string LoggedTarget(const httplib::Request& request) {
    std::string target = request.path;
    char separator = '?';
    for (const auto& [name, value] : request.params) {
        target += separator + name + "=" + value;
        separator = '&';
    }
    std::string shown;
    for (const char c : target) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f || c == '\\') {
            constexpr const char* kHex = "0123456789abcdef";
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0x0f];
        } else {
            shown += c;
        }
    }
    return shown;
}

bool IsInside(const std::filesystem::path& root, const std::filesystem::path& candidate) {
    auto rootPart = root.begin();
    auto part = candidate.begin();
    for (; rootPart != root.end(); ++rootPart, ++part) {
        if (part == candidate.end() || *part != *rootPart) {
            return false;
        }
    }
    return part != candidate.end();  // strictly below the root
}

// httplib's own pool has a fixed number of workers, and a worker stays with its connection
// while it waits for a request: a few idle connections made every other request wait. This
// one starts another worker whenever none is free, up to a generous bound.
class GrowingThreadPool final : public httplib::TaskQueue {
  public:
    explicit GrowingThreadPool(std::size_t maxWorkers) : maxWorkers_(maxWorkers) {}
    ~GrowingThreadPool() override { shutdown(); }
    GrowingThreadPool(const GrowingThreadPool&) = delete;
    GrowingThreadPool& operator=(const GrowingThreadPool&) = delete;

    void enqueue(std::function<void()> job) override {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
            if (idle_ < jobs_.size() && workers_.size() < maxWorkers_) {
                workers_.emplace_back([this] { Work(); });
            }
        }
        wake_.notify_one();
    }

    void shutdown() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& worker : workers_) {
            if (worker.joinable()) {
                worker.join();
            }
        }
    }

  private:
    void Work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            ++idle_;
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            --idle_;
            if (jobs_.empty()) {
                return;  // stopping, and nothing left to answer
            }
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }

    const std::size_t maxWorkers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> workers_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

// Connections at once before new ones wait; the host serves one app on this computer.
constexpr std::size_t kMaxWorkers = 128;

}  // namespace

std::optional<std::filesystem::path> ResolveServedFile(const std::filesystem::path& canonicalRoot,
                                                       std::string_view requestPath) {
    if (requestPath.empty() || requestPath.front() != '/' ||
        requestPath.find('\0') != std::string_view::npos ||
        requestPath.find('\\') != std::string_view::npos) {
        return std::nullopt;
    }
    std::filesystem::path relative;
    std::size_t start = 1;
    while (start <= requestPath.size()) {
        const std::size_t slash = requestPath.find('/', start);
        const std::string_view segment = requestPath.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (segment == "." || segment == "..") {
            return std::nullopt;
        }
        if (!segment.empty()) {
            relative /= std::string(segment);
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    if (relative.empty()) {
        return std::nullopt;
    }
    std::error_code error;
    // Symbolic links are followed to where they really lead, which must still be inside.
    const std::filesystem::path real = std::filesystem::canonical(canonicalRoot / relative, error);
    if (error || !IsInside(canonicalRoot, real) || !std::filesystem::is_regular_file(real, error)) {
        return std::nullopt;
    }
    return real;
}

StaticFileServer::StaticFileServer(std::filesystem::path root) : root_(std::move(root)) {}

StaticFileServer::~StaticFileServer() {
    Stop();
}

bool StaticFileServer::Start(int port) {
    std::error_code error;
    const std::filesystem::path canonicalRoot = std::filesystem::canonical(root_, error);
    if (error || !std::filesystem::is_directory(canonicalRoot, error)) {
        engine::log::Error("Configuration host: no folder to serve at " + root_.string());
        return false;
    }
    server_ = std::make_unique<httplib::Server>();
    server_->new_task_queue = [] { return new GrowingThreadPool(kMaxWorkers); };
    // One request per connection: a connection the client keeps open holds no worker, and
    // stopping never waits for a kept-alive connection to time out. On loopback a new
    // connection costs next to nothing. A connection that sends nothing is dropped soon.
    server_->set_keep_alive_max_count(1);
    server_->set_keep_alive_timeout(1);
    server_->set_read_timeout(2, 0);
    server_->set_write_timeout(5, 0);
    // httplib listens with a backlog of 5: in a burst of connections the next ones had their
    // connection requests dropped, and a client then waits a second to try again.
    auto listening = std::make_shared<socket_t>(INVALID_SOCKET);
    server_->set_socket_options([listening](socket_t socket) {
        httplib::default_socket_options(socket);
        *listening = socket;
    });
    server_->Get(R"(/.*)", [this, canonicalRoot](const httplib::Request& request,
                                                 httplib::Response& response) {
        {
            std::lock_guard lock(mutex_);
            requested_.push_back(request.path);
        }
        const std::optional<std::filesystem::path> file =
            ResolveServedFile(canonicalRoot, request.path);
        std::ifstream in;
        if (file) {
            in.open(*file, std::ios::binary);
        }
        if (!file || !in) {
            response.status = 404;
            response.set_content("Not found\n", "text/plain; charset=utf-8");
            engine::log::Info("Configuration host: GET " + LoggedTarget(request) + " 404");
            return;
        }
        engine::log::Info("Configuration host: GET " + LoggedTarget(request) + " 200");
        std::ostringstream contents;
        contents << in.rdbuf();
        response.set_header("Cache-Control", "no-store");
        response.set_content(contents.str(), ContentType(*file).c_str());
    });
    port_ = port == 0 ? server_->bind_to_any_port("127.0.0.1") : port;
    if (port != 0 && !server_->bind_to_port("127.0.0.1", port)) {
        port_ = -1;
    }
    if (port_ <= 0) {
        engine::log::Error("Configuration host: cannot listen on 127.0.0.1" +
                           (port != 0 ? ":" + std::to_string(port) : std::string()));
        server_.reset();
        port_ = 0;
        return false;
    }
    if (*listening != INVALID_SOCKET) {
        ::listen(*listening, SOMAXCONN);  // a listening socket takes the new backlog
    }
    thread_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
    // Wait until it accepts: a stop issued before that would be lost and leave the thread
    // listening for ever.
    for (int waited = 0; !server_->is_running(); ++waited) {
        if (waited == 2000) {
            engine::log::Error("Configuration host: the server did not start");
            server_->stop();
            thread_.join();
            server_.reset();
            port_ = 0;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    engine::log::Info("Configuration host serving " + canonicalRoot.string() + " at " + baseUrl());
    return true;
}

void StaticFileServer::Stop() {
    if (server_) {
        server_->stop();
    }
    if (thread_.joinable()) {
        thread_.join();
    }
    server_.reset();
}

std::string StaticFileServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::vector<std::string> StaticFileServer::requestedPaths() const {
    std::lock_guard lock(mutex_);
    return requested_;
}

}  // namespace confighost
