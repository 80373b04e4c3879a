// The splash against a real HTTP host that holds its downloads up.
#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "backends/sdl/curl_http_client.h"
#include "core/data_manager.h"
#include "engine/engine.h"
#include "platform/services.h"
#include "scenes/ads/ads_scene.h"
#include "scenes/splash/splash_scene.h"
#include "startup/splash.h"
#include "support/headless_test.h"
#include "support/test_http_server.h"

namespace {

using pelko::DataField;
using pelko::DataManager;
using pelko::SplashState;

// Runs the splash on two clocks at once: frame time comes from the headless driver, while the
// downloads go through a real HTTP client to a local host and take real seconds.
class SplashNetworkTest : public testing_support::HeadlessTest {
  protected:
    SplashNetworkTest() {
        services.device.dataPath = PELKO_SOURCE_DATA_FOLDER;
        services.device.version = "2.1.3";
        // Works on a copy of the installed services and replaces only the HTTP client, so the rest
        // of the platform stays headless.
        platform::Services withNetwork = platform::Installed();
        withNetwork.http = &http;
        platform::Install(withNetwork);
        engine().OnFrameStart([this] { http.Poll(); });
        pelko::RegisterSplashScene(engine().scenes());
        pelko::RegisterAdsScene(engine().scenes());
    }
    ~SplashNetworkTest() override {
        // The flag goes down before the stop so that a drip in progress ends after its current
        // half-second sleep. The stop must happen here because the drip handler reads this
        // fixture's members, which are destroyed right after this body.
        dripping = false;
        host.Stop();
    }

    static desktop::HttpSettings Settings() {
        desktop::HttpSettings settings;
        settings.connectTimeoutMs = 2000;
        settings.stallTimeoutSeconds = 2;
        // This is the limit that ends a drip: a byte every 500 ms keeps the 2 s stall limit from
        // being reached, so only the 4 s total applies.
        settings.totalTimeoutMs = 4000;
        return settings;
    }

    // Sends a never-ending body two bytes a second: never silent long enough to stall.
    void Drip(const std::string& path) {
        host.server().Get(path, [this](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider(
                "application/octet-stream", [this](std::size_t, httplib::DataSink& sink) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(500));
                    // Returning false ends the body, either because the fixture is closing or
                    // because the client has gone.
                    return dripping && sink.write(" ", 1);
                });
        });
    }

    int LinesStartingWith(const std::string& prefix) const {
        const auto lines = logs.Lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
            return line.starts_with(prefix);
        }));
    }

    testing_support::TestHttpServer host;
    desktop::CurlHttpClient http{Settings()};
    std::atomic<bool> dripping{true};
};

TEST_F(SplashNetworkTest, SilentAndDrippingHostsGiveWayToTheLateFallback) {
    host.Stall("/Zembrel/ios/config_verisse_ios.json");
    Drip("/Zembrel/ios/config_ads_ios.json");
    host.Start();
    DataManager::Manager().configHost = host.url();
    DataManager::Manager().SetBool(DataField::NOT_FIRST_TIME, true);
    ASSERT_TRUE(engine().scenes().LoadSceneNow(pelko::kSplashScene));
    auto* splash = engine().FindObjectOfType<pelko::Splash>();
    ASSERT_NE(splash, nullptr);

    // 26 s of frame time pass in far less real time, before either download gives up.
    driver.StepFor(26.0f, 0.25f);
    EXPECT_EQ(splash->state(), SplashState::NoConnection);
    EXPECT_EQ(LinesStartingWith("ERROR CARGANDO EL"), 0) << "the loads are still waiting";

    // The errors should come within a few real seconds; the 15 s deadline makes a lost one fail
    // the checks below instead of hanging the test.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (LinesStartingWith("ERROR CARGANDO EL") < 2 && std::chrono::steady_clock::now() < end) {
        driver.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Extra frames give the late errors a chance to raise a second pop-up, which the exact count
    // below would catch.
    driver.Step(10);
    EXPECT_EQ(LinesStartingWith("ERROR CARGANDO EL CONFIG: "), 1);
    EXPECT_EQ(LinesStartingWith("ERROR CARGANDO EL ADS CONFIG: "), 1);
    EXPECT_EQ(logs.Count("Splash: no-connection pop-up shown"), 1);
    EXPECT_EQ(splash->state(), SplashState::NoConnection);
    EXPECT_EQ(engine().scenes().activeName(), "Splash");
}

}  // namespace
