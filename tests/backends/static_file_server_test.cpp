/*
 * Tests the static file host at two levels: ResolveServedFile, which maps a request path to a file
 * inside the served folder or to nothing, and a running StaticFileServer on the loopback address,
 * asked by real HTTP clients. The fixture lays out one served file, one secret beside the served
 * folder, and links leading to both. RawConnection holds plain sockets open and SecondsFor times a
 * call, so that the later tests can show that open connections delay neither other requests nor
 * Stop.
 */
#include "backends/confighost/static_file_server.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "backends/sdl/curl_http_client.h"
#include "engine/log.h"
#include "support/temp_folder.h"

namespace {

using confighost::ResolveServedFile;

class StaticFileServerTest : public testing::Test {
  protected:
    StaticFileServerTest() {
        engine::log::SetConsoleEnabled(false);
        std::filesystem::create_directories(served / "Zembrel" / "ios");
        std::ofstream(served / "Zembrel" / "ios" / "config.json") << R"({"ok": true})";
        std::ofstream(outside / "secret.txt") << "not for the app";
        std::filesystem::create_symlink(outside / "secret.txt", served / "leak.txt");
        std::filesystem::create_directory_symlink(outside, served / "elsewhere");
        std::filesystem::create_symlink(served / "Zembrel" / "ios" / "config.json",
                                        served / "alias.json");
        // Needs an existing path, so it comes after the folders are made. It resolves links in the
        // temporary path itself, so that root can be compared with resolved file paths.
        root = std::filesystem::canonical(served);
    }
    testing_support::TempFolder folder;
    std::filesystem::path served = folder / "served";
    // The parent of served, so "../secret.txt" would reach the secret if it were followed.
    std::filesystem::path outside = folder.path();
    std::filesystem::path root;
};

TEST_F(StaticFileServerTest, OnlyRegularFilesInsideTheFolderAreServed) {
    struct Case {
        const char* path;
        bool served;
    };
    // Links are judged by where they lead: alias.json stays inside the folder and is served,
    // leak.txt leaves it and is not. A ".." is refused even where the result would be inside,
    // while doubled slashes are accepted. Folders, backslashes and paths without a leading slash
    // give nothing.
    for (const Case& c :
         {Case{"/Zembrel/ios/config.json", true}, Case{"//Zembrel//ios/config.json", true},
          Case{"/alias.json", true}, Case{"/Zembrel/ios/../ios/config.json", false},
          Case{"/../secret.txt", false}, Case{"/leak.txt", false},
          Case{"/elsewhere/secret.txt", false}, Case{"/Zembrel", false}, Case{"/", false},
          Case{"Zembrel/ios/config.json", false}, Case{"/Zembrel\\ios\\config.json", false},
          Case{"/missing.json", false}}) {
        EXPECT_EQ(ResolveServedFile(root, c.path).has_value(), c.served) << c.path;
    }
}

TEST_F(StaticFileServerTest, TheRunningServerAnswersFilesAndRefusesTheRest) {
    confighost::StaticFileServer server(served);
    ASSERT_TRUE(server.Start());
    httplib::Client client("127.0.0.1", server.port());
    auto ok = client.Get("/Zembrel/ios/config.json");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
    EXPECT_EQ(ok->body, R"({"ok": true})");
    EXPECT_EQ(ok->get_header_value("Content-Type"), "application/json; charset=utf-8");
    // "%2e%2e" is ".." percent-encoded, so the refusal has to hold for the decoded path too. The
    // reply is a plain 404 in each case, whether the path leaves the folder or names a folder.
    for (const char* refused : {"/../secret.txt", "/%2e%2e/secret.txt", "/leak.txt", "/Zembrel"}) {
        auto reply = client.Get(refused);
        ASSERT_TRUE(reply) << refused;
        EXPECT_EQ(reply->status, 404) << refused;
        EXPECT_THAT(reply->body, testing::Not(testing::HasSubstr("not for the app"))) << refused;
    }
    EXPECT_THAT(server.requestedPaths(), testing::Contains("/Zembrel/ios/config.json"));
}

// Each request is logged with its query (the ads' "npa" extra shows there), a client's terminal
// escapes made harmless.
TEST_F(StaticFileServerTest, EachRequestIsLoggedWithItsQueryAndEscaped) {
    engine::LogCapture logs;
    confighost::StaticFileServer server(served);
    ASSERT_TRUE(server.Start());
    httplib::Client client("127.0.0.1", server.port());
    ASSERT_TRUE(client.Get("/Zembrel/ios/config.json"));
    ASSERT_TRUE(client.Get("/ads/house-banner.json?npa=1"));
    // %1b decodes to the escape character, which must reach the log as the four visible characters
    // \x1b and not as a terminal command.
    ASSERT_TRUE(client.Get("/a%1b[31mred"));
    EXPECT_TRUE(logs.Contains("Configuration host: GET /Zembrel/ios/config.json 200"));
    EXPECT_TRUE(logs.Contains("Configuration host: GET /ads/house-banner.json?npa=1 404"));
    EXPECT_TRUE(logs.Contains("Configuration host: GET /a\\x1b[31mred 404"));
}

// A client connection held open by this test: idle before any request, or kept alive after one.
class RawConnection {
  public:
    // The outcome goes into connected_, because a constructor cannot use the ASSERT macros; the
    // tests assert it instead. With sendARequest the constructor returns after the first bytes of
    // a reply, so the server has already answered on this connection when the test goes on.
    RawConnection(int port, bool sendARequest) {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ =
            ::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        if (connected_ && sendARequest) {
            const std::string request =
                "GET /Zembrel/ios/config.json HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                "Connection: keep-alive\r\n\r\n";
            connected_ = ::send(socket_, request.data(), request.size(), 0) ==
                         static_cast<ssize_t>(request.size());
            char reply[512];
            connected_ = connected_ && ::recv(socket_, reply, sizeof reply, 0) > 0;
        }
    }
    ~RawConnection() { ::close(socket_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    [[nodiscard]] bool connected() const { return connected_; }

  private:
    int socket_ = -1;
    bool connected_ = false;
};

// Uses the steady clock, which changes to the system time do not move.
double SecondsFor(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Idle connections used to hold the host's few workers for seconds each, so a request behind
// them waited seconds; the bound is far above a loopback reply and far below that wait.
TEST_F(StaticFileServerTest, IdleConnectionsDoNotHoldUpOtherRequests) {
    struct Case {
        int connections;
        bool afterARequest;
    };
    for (const Case& c : {Case{20, true}, Case{60, true}, Case{20, false}, Case{60, false}}) {
        SCOPED_TRACE(std::to_string(c.connections) +
                     (c.afterARequest ? " kept alive after a request" : " idle from the start"));
        confighost::StaticFileServer server(served);
        ASSERT_TRUE(server.Start());
        // Declared after the server, so these connections close before it is destroyed.
        std::vector<std::unique_ptr<RawConnection>> idle;
        for (int i = 0; i < c.connections; ++i) {
            idle.push_back(std::make_unique<RawConnection>(server.port(), c.afterARequest));
            ASSERT_TRUE(idle.back()->connected());
        }
        httplib::Client client("127.0.0.1", server.port());
        // Longer than the 1 s bound, so a reply that takes a few seconds shows up as a measured
        // time and not as a failed request.
        client.set_read_timeout(10, 0);
        // Stays 0 when no reply comes, which fails the check for 200.
        int status = 0;
        const double seconds = SecondsFor([&] {
            if (auto reply = client.Get("/Zembrel/ios/config.json")) {
                status = reply->status;
            }
        });
        EXPECT_EQ(status, 200);
        EXPECT_LT(seconds, 1.0);
    }
}

TEST_F(StaticFileServerTest, StoppingDoesNotWaitForTheClientsKeptConnections) {
    confighost::StaticFileServer server(served);
    ASSERT_TRUE(server.Start());
    desktop::CurlHttpClient curl{desktop::HttpSettings{}};
    std::vector<std::shared_ptr<platform::HttpRequest>> requests;
    for (int i = 0; i < 3; ++i) {
        requests.push_back(curl.Get(server.baseUrl() + "/Zembrel/ios/config.json"));
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (
        std::chrono::steady_clock::now() < end &&
        !std::all_of(requests.begin(), requests.end(), [](const auto& r) { return r->done(); })) {
        // Moves the requests along between the checks. The 5 s limit keeps a stuck one from
        // hanging the test, and the asserts below then report it.
        curl.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (const auto& request : requests) {
        ASSERT_TRUE(request->done());
        EXPECT_EQ(request->result().status, 200);
    }
    // What the HTTP client keeps open is up to that client, but this socket has had its reply and
    // surely stays open while Stop is timed.
    RawConnection keptAlive(server.port(), true);
    ASSERT_TRUE(keptAlive.connected());
    // The client lives on with whatever connections it keeps, as it does while the app quits.
    EXPECT_LT(SecondsFor([&] { server.Stop(); }), 1.0);
}

TEST_F(StaticFileServerTest, AMissingFolderIsReportedNotServed) {
    engine::LogCapture logs;
    confighost::StaticFileServer server(folder / "nowhere");
    // The constructor accepts the path; it is Start that returns false and logs the reason.
    EXPECT_FALSE(server.Start());
    EXPECT_THAT(logs.Lines(), testing::Contains(testing::HasSubstr("no folder to serve")));
}

}  // namespace
