/*
 * These tests run the curl HTTP client against a small server on this machine and check how each
 * request ends. A request started with Get makes progress when the client is polled, so the tests
 * poll in a loop until it reports done and then read its result. Routes are registered on the
 * server before it starts. The cases cover normal answers, redirects, misbehaving hosts, refused
 * addresses and requests dropped halfway.
 */
#include "backends/sdl/curl_http_client.h"

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "engine/log.h"
#include "support/test_http_server.h"

namespace {

using desktop::CurlHttpClient;
using desktop::HttpSettings;

HttpSettings ShortTimeouts() {
    HttpSettings settings;
    settings.connectTimeoutMs = 2000;
    // One second lets the stall test finish quickly. The total limit of 10 s lies beyond the 8 s
    // the polling helper waits, so a stalled transfer has to be ended by this setting for the test
    // to pass.
    settings.stallTimeoutSeconds = 1;
    settings.totalTimeoutMs = 10'000;
    settings.userAgent = "PelkoPlayroom/test";
    return settings;
}

// Polls as the main loop would, once per "frame", until the request is done; gives up after
// `limit` so that a hang fails the test instead of stalling it.
bool PollUntilDone(CurlHttpClient& client, const platform::HttpRequest& request,
                   std::chrono::seconds limit = std::chrono::seconds(8)) {
    // A steady clock keeps the deadline independent of changes to the system time.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!request.done() && std::chrono::steady_clock::now() < end) {
        // Polling advances the client's transfers together, so others started earlier may finish
        // while this request is awaited.
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return request.done();
}

class CurlHttpClientTest : public testing::Test {
  protected:
    CurlHttpClientTest() { engine::log::SetConsoleEnabled(false); }
    // Declared before the client so that it is destroyed after it: the client goes away while the
    // server object still exists.
    testing_support::TestHttpServer host;
    CurlHttpClient client{ShortTimeouts()};
};

TEST(AllowedAddressTest, PlainHttpOnlyToThisComputer) {
    struct Case {
        const char* url;
        bool allowed;
    };
    for (const Case& c :
         {Case{"https://config.example.org/a.json", true},
          Case{"http://127.0.0.1:8080/a.json", true}, Case{"http://127.45.3.2/a.json", true},
          Case{"http://localhost:99/", true}, Case{"http://[::1]:99/", true},
          Case{"http://example.org/a.json", false}, Case{"http://128.0.0.1/", false},
          Case{"http://127.0.0.1.example.org/", false}, Case{"http://10.0.0.1/", false},
          Case{"file:///etc/passwd", false}, Case{"ftp://127.0.0.1/x", false},
          Case{"not an address", false}}) {
        std::string why;
        EXPECT_EQ(desktop::IsAllowedAddress(c.url, why), c.allowed) << c.url << ": " << why;
        // A reason must be given exactly when the address is refused.
        EXPECT_EQ(why.empty(), c.allowed) << c.url;
    }
}

TEST_F(CurlHttpClientTest, ABodyArrivesWithItsStatusAndRedirectsAreFollowed) {
    host.Serve("/doc.json", R"({"a":1})");
    host.Serve("/missing.json", "<html><body>Not here</body></html>", 404, "text/html");
    host.Redirect("/moved.json", "/doc.json");
    host.Start();
    auto ok = client.Get(host.url("/doc.json"));
    auto missing = client.Get(host.url("/missing.json"));
    auto moved = client.Get(host.url("/moved.json"));
    for (auto* request : {ok.get(), missing.get(), moved.get()}) {
        ASSERT_TRUE(PollUntilDone(client, *request));
        // A 404 counts as a successful transport too: the server answered, and the status and body
        // carry the bad news.
        EXPECT_TRUE(request->result().transportOk) << request->result().error;
    }
    EXPECT_EQ(ok->result().status, 200);
    EXPECT_EQ(ok->result().body, R"({"a":1})");
    EXPECT_EQ(missing->result().status, 404);
    EXPECT_THAT(missing->result().body, testing::HasSubstr("Not here"));
    EXPECT_EQ(moved->result().body, R"({"a":1})");
    EXPECT_EQ(moved->result().finalUrl, host.url("/doc.json"));
}

TEST_F(CurlHttpClientTest, HostsThatMisbehaveEndAsTransportFailures) {
    host.Stall("/stall.json");
    host.Endless("/endless.json");
    host.Redirect("/loop.json", "/loop.json");
    host.Redirect("/to-file.json", "file:///etc/passwd");
    host.Start();
    struct Case {
        const char* path;
        const char* error;
    };
    // Each case must end for its own reason, so the error text is checked as well as the failure.
    // The size limit in the second is 1 MiB, and the last shows that redirect targets are checked,
    // not just the first address.
    for (const Case& c :
         {Case{"/stall.json", "Timeout"}, Case{"/endless.json", "larger than 1048576 bytes"},
          Case{"/loop.json", "more than 5 redirects"},
          Case{"/to-file.json", "redirect refused: the scheme \"file\""}}) {
        auto request = client.Get(host.url(c.path));
        ASSERT_TRUE(PollUntilDone(client, *request)) << c.path << " never ended";
        EXPECT_FALSE(request->result().transportOk) << c.path;
        EXPECT_THAT(request->result().error, testing::HasSubstr(c.error)) << c.path;
    }
}

TEST_F(CurlHttpClientTest, RefusedAndUnreachableAddressesFail) {
    auto remotePlain = client.Get("http://example.org/config.json");
    // Done without a single Poll, so the refusal happens inside Get.
    EXPECT_TRUE(remotePlain->done()) << "refused before any transfer";
    EXPECT_THAT(remotePlain->result().error, testing::HasSubstr("plain HTTP"));

    host.Start();
    // The address is taken while the server runs, so it names a port that really was in use before
    // the stop.
    const std::string closed = host.url("/x.json");
    host.Stop();  // nothing listens there any more: the connection is refused
    auto refused = client.Get(closed);
    ASSERT_TRUE(PollUntilDone(client, *refused));
    EXPECT_FALSE(refused->result().transportOk);
    EXPECT_THAT(refused->result().error, testing::HasSubstr("connect"));
}

TEST_F(CurlHttpClientTest, DroppingARequestCancelsItsTransfer) {
    host.Stall("/stall.json");
    host.Start();
    {
        // The inner scope owns the request; leaving it destroys the request while the server is
        // still stalling, and the next Poll must leave no active transfer.
        auto request = client.Get(host.url("/stall.json"));
        client.Poll();
        EXPECT_EQ(client.activeTransfers(), 1u);
    }
    client.Poll();
    EXPECT_EQ(client.activeTransfers(), 0u);
}

}  // namespace
