/*
 * Runs the SDK against real HTTP servers on this machine and checks what the loader, the ads scene
 * and the log make of the answers. Install puts a new SDK into the platform services; a test then
 * goes through AdsLoader, stepping frames until a flag, object or log line appears, or calls
 * LoadOutcome, which waits for the SDK without any frames. One fixture serves the data folder, the
 * other scripts its answers. The servers are members of the derived fixtures and the SDK belongs
 * to the base, so the derived destructors must call ShutDown themselves.
 */
#include "backends/sdl/house_ad_sdk.h"

#include <gmock/gmock.h>

#include <chrono>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "ads/ads_loader.h"
#include "ads/ads_transition.h"
#include "backends/confighost/static_file_server.h"
#include "core/data_manager.h"
#include "engine/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "pelko_build_info.h"
#include "platform/services.h"
#include "scenes/ads/ads_scene.h"
#include "support/headless_test.h"
#include "support/test_http_server.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The real house-ad SDK on a headless engine: its worker thread fetches from a real host.
class HouseAdTest : public testing_support::HeadlessTest {
  protected:
    // Copies the installed services and replaces only the ads, so the other headless services
    // stay. A second call in one test builds the new SDK, destroys the old one and then repoints
    // the services, so no ad call may come between those steps.
    void Install(const std::string& host, desktop::PictureLimits limits = {}) {
        desktop::HouseAdSettings settings;
        settings.host = host;
        settings.pictures = limits;
        sdk = std::make_unique<desktop::HouseAdSdk>(engine(), settings);
        platform::Services withAds = platform::Installed();
        withAds.ads = sdk.get();
        platform::Install(withAds);
    }

    // Steps frames in real time until `done`, for at most ten seconds.
    template <class Done>
    bool StepUntil(Done done) {
        // The limit is real time, not engine time, because the answers come from a thread and a
        // socket that do not follow the frames.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            driver.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asked once more, so a condition met by the very last frame still counts when the time is
        // up.
        return done();
    }

    // The message of the load's failure, or "loaded".
    std::string LoadOutcome(const std::string& unit, platform::AdRequest request = {}) {
        // The ad object lives only as long as this call, so each outcome comes from a load of its
        // own.
        auto ad = sdk->CreateInterstitial(unit);
        // Shared with both handlers, so a late answer still finds a living promise after this
        // function has given up. A promise takes one value only: a load that reported twice would
        // throw from set_value.
        auto outcome = std::make_shared<std::promise<std::string>>();
        ad->events.OnAdLoaded.Subscribe([outcome] { outcome->set_value("loaded"); });
        ad->events.OnAdFailedToLoad.Subscribe(
            [outcome](const std::string& message) { outcome->set_value(message); });
        auto result = outcome->get_future();
        // Both handlers are in place before the load starts, so even an immediate failure is
        // caught.
        ad->LoadAd(request);
        // This thread blocks here and steps no frames, so the answer must arrive without the
        // engine's main loop.
        if (result.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            return "no answer";
        }
        return result.get();
    }

    // Null both when the object does not exist and when it has no RectTransform.
    engine::ui::RectTransform* Rect(const char* name) {
        engine::GameObject* object = engine().Find(name);
        return object != nullptr ? object->GetComponent<engine::ui::RectTransform>() : nullptr;
    }
    // Finds the object anew at each call, as scenes create and remove these objects. A failed
    // ASSERT leaves only this helper, so the test itself goes on after a missing object.
    void TapOn(const char* name) {
        engine::ui::RectTransform* rect = Rect(name);
        ASSERT_NE(rect, nullptr) << name;
        driver.Tap(rect->ScreenRect().center());
        driver.Step(2);
    }

    // Runs ShutDown a second time after a derived fixture has done so, which is why its steps must
    // bear repeating: reset() on an empty pointer does nothing.
    ~HouseAdTest() override { ShutDown(); }
    // The manager's ads go before the SDK, and the SDK (with its open connections) before the
    // host, which would otherwise wait for them to time out.
    void ShutDown() {
        pelko::ResetProcessObjects();
        sdk.reset();
    }

    // Owned here; the installed services hold only a raw pointer to it.
    std::unique_ptr<desktop::HouseAdSdk> sdk;
};

// The app's own file server over the data folder, with the config and scenes that the loader needs
// to run as it does in the app.
class EmbeddedHostAdTest : public HouseAdTest {
  protected:
    EmbeddedHostAdTest() {
        // EXPECT rather than ASSERT, because ASSERT returns from its function and cannot be used
        // in a constructor. The server has to run before Install takes its address.
        EXPECT_TRUE(host.Start());
        Install(host.baseUrl());
        // Timers move by each frame's dt, so a countdown follows stepped time and not the real
        // time spent waiting.
        driver.OnStep([this](float dt) { services.timers.Advance(dt); });
        auto& data = pelko::DataManager::Manager();
        pelko::ModelAdsConfig config;
        config.appId = "pelko-house-ads";
        config.timeBetweenAds = 60;
        data.adsConfig = config;
        // The loader is asked by the name on the left and requests the unit id on the right:
        // "Splash" becomes /ads/house-splash.json.
        data.adsConfigParameters = {{"Splash", "house-splash"},
                                    {"interstitial", "house-interstitial"},
                                    {"banner", "house-banner"}};
        pelko::RegisterAdsScene(engine().scenes());
        // Empty scenes are enough here: the tests look only at which scene is active.
        engine().scenes().Register("Splash", [](engine::Scene&) {});
        engine().scenes().Register("TalkingScene", [](engine::Scene&) {});
        engine().scenes().LoadSceneNow("Splash");
    }

    // The body runs while the host member is still alive. Left to the base destructor, the SDK
    // would go only after the host had been destroyed.
    ~EmbeddedHostAdTest() override { ShutDown(); }

    confighost::StaticFileServer host{PELKO_DATA_FOLDER};
};

// Follows one ad from caching in the splash scene, through display, tap and countdown, to the
// scene that comes after it.
TEST_F(EmbeddedHostAdTest, AFullScreenAdLoadsShowsOpensItsAddressAndCloses) {
    auto& ads = pelko::AdsLoader::Get();
    EXPECT_EQ(sdk->appId(), "pelko-house-ads");
    ads.CacheInterstitial("Splash", false);
    ASSERT_TRUE(StepUntil([&] { return ads.isLoadedInterstitial.load(); }));
    // The creative's description comes first and names the picture to fetch. The list is compared
    // whole, so a repeated or extra request fails too.
    EXPECT_THAT(host.requestedPaths(),
                ElementsAre("/ads/house-splash.json", "/ads/pictures/house-splash.png"));

    // Set before the ads scene is loaded, as this is where closing the ad leads.
    pelko::DataManager::Manager().nextScene = "TalkingScene";
    engine().scenes().LoadScene(pelko::kAdsScene);
    ASSERT_TRUE(StepUntil([&] { return engine().Find("HouseAd") != nullptr; }));
    ASSERT_TRUE(StepUntil([&] { return logs.Contains("--->ADS HandleAdOpened event received"); }));
    auto* seconds = engine().Find("Seconds")->GetComponent<engine::ui::Text>();
    // The countdown starts at 5, so the 5.1 seconds stepped further down just pass its end.
    EXPECT_EQ(seconds->text, "5");
    EXPECT_FALSE(engine().Find("Close") != nullptr) << "no close button while counting down";

    TapOn("Picture");
    // The headless activity service records the address, so the test can read back what the tap
    // asked to open.
    EXPECT_THAT(services.activity.opened(),
                ElementsAre("https://apps.apple.com/search?term=pelko%20paint"));
    EXPECT_TRUE(StepUntil(
        [&] { return logs.Contains("--->ADS HandleAdLeavingApplication event received"); }));

    driver.StepFor(5.1f);
    ASSERT_NE(engine().Find("Close"), nullptr) << "the close button after the countdown";
    // The end of the countdown only brings the button; the ad stays until it is tapped.
    EXPECT_EQ(engine().scenes().activeName(), "AdsScene");
    TapOn("Close");
    ASSERT_TRUE(StepUntil([&] { return engine().scenes().activeName() == "TalkingScene"; }));
    EXPECT_EQ(engine().Find("HouseAd"), nullptr);
    // The way from Splash through the ads scene to TalkingScene counts as one scene change, not
    // two.
    EXPECT_EQ(ads.timesSceneChange, 1);
    EXPECT_TRUE(logs.Contains("--->ADS HandleAdClosed event received"));
}

TEST_F(EmbeddedHostAdTest, TheBannerLoadsShowsAndMovesWithTheToggles) {
    auto& ads = pelko::AdsLoader::Get();
    ads.LoadBanner();
    // Checked before any frame is stepped: the height is known from LoadBanner itself, without
    // waiting for the creative.
    EXPECT_FLOAT_EQ(ads.bannerViewHeight, 90.0f) << "90 dp at 160 dpi on a 1920-pixel screen";
    ASSERT_TRUE(StepUntil([&] {
        engine::GameObject* strip = engine().Find("Strip");
        return strip != nullptr;
    }));
    const float screenHeight = 1920.0f;
    // Screen coordinates count upwards from the bottom edge, so min.y near 0 means the strip lies
    // at the bottom.
    const engine::ui::Rect bottom = Rect("Strip")->ScreenRect();
    EXPECT_NEAR(bottom.min.y, 0.0f, 0.5f);
    EXPECT_NEAR(bottom.size().y, 90.0f, 0.5f);
    EXPECT_NEAR(bottom.size().x, 1080.0f, 0.5f);

    // The flag alone is not enough: ToggleBanner(true) follows, also on a visible banner, and the
    // step lets the new place take effect.
    ads.isBannerTop = true;
    ads.ToggleBanner(true);
    driver.Step();
    EXPECT_NEAR(Rect("Strip")->ScreenRect().max.y, screenHeight, 0.5f);
    // A distance of 200 moves the strip by 100 pixels here, so its upper edge is expected at 1920
    // - 100 = 1820.
    ads.distanceFromTop = 200;
    ads.ToggleBanner(true);
    driver.Step();
    EXPECT_NEAR(Rect("Strip")->ScreenRect().max.y, screenHeight - 100.0f, 0.5f)
        << "100 dp from the top at 160 dpi";
    ads.ToggleBanner(false);
    driver.Step();
    EXPECT_EQ(engine().Find("Strip"), nullptr) << "hidden";
}

TEST_F(EmbeddedHostAdTest, AMissingCreativeFailsToLoadWithItsMessage) {
    EXPECT_EQ(LoadOutcome("house-nothing"),
              "no creative for the ad unit \"house-nothing\" (HTTP 404)");
    // With the entry gone the loader has no unit id for "Splash", and the failure must still come
    // back through its ordinary event.
    pelko::DataManager::Manager().adsConfigParameters.erase("Splash");
    pelko::AdsLoader::Get().CacheInterstitial("Splash", false);
    EXPECT_TRUE(StepUntil([&] {
        return logs.Contains(
            "--->ADS HandleFailedToReceiveAd event received with message: no ad unit id was "
            "given");
    }));
}

// A host the test writes: what reaches it, and creatives that must not load.
class ScriptedHostAdTest : public HouseAdTest {
  protected:
    // Does not call Install, since each test chooses its own host and limits. The routes are set
    // up before the server starts.
    ScriptedHostAdTest() {
        std::ifstream file(std::string(PELKO_DATA_FOLDER) + "/ads/pictures/house-banner.png",
                           std::ios::binary);
        picture.assign(std::istreambuf_iterator<char>(file), {});
        server.server().Get(
            "/ads/good.json", [this](const httplib::Request& request, httplib::Response& response) {
                // The handler runs on a server thread while the test reads the list on its own,
                // hence the lock on both sides.
                std::lock_guard lock(mutex);
                // A request without parameters is recorded as an empty string, so it still counts
                // as one entry.
                queries.push_back(request.params.empty() ? std::string()
                                                         : request.params.begin()->first + "=" +
                                                               request.params.begin()->second);
                response.set_content(Creative("/p.png"), "application/json");
            });
        server.Serve("/p.png", picture, 200, "image/png");
        server.Serve("/ads/not-json.json", "{\"picture\": ");
        server.Serve("/ads/plain-click.json",
                     R"({"picture": "/p.png", "clickUrl": "http://example.org/"})");
        server.Serve("/ads/huge.json", Creative("/huge.png"));
        server.Serve("/huge.png", HugePngHeader(), 200, "image/png");
        // The picture address leads to the broken JSON above, so the fetch succeeds and only the
        // content is wrong.
        server.Serve("/ads/text-picture.json", Creative("/ads/not-json.json"));
        server.Serve("/ads/down.json", "oops", 500);
        server.Serve("/ads/wrapping-close.json",
                     R"({"picture": "/p.png", "clickUrl": "https://example.org/",)"
                     R"( "closeAfterSeconds": 4294967301})");
        server.Start();
    }

    static std::string Creative(const std::string& picturePath) {
        return R"({"picture": ")" + picturePath +
               R"(", "clickUrl": "https://example.org/", "closeAfterSeconds": 3})";
    }
    // The signature and header of a PNG claiming 5000 x 5000 pixels, and nothing more.
    static std::string HugePngHeader() {
        // The lengths are given because the pieces contain zero bytes, at which a plain C string
        // would end.
        std::string png("\x89PNG\r\n\x1a\n", 8);
        png += std::string("\0\0\0\x0dIHDR", 8);
        png += std::string("\0\0\x13\x88\0\0\x13\x88\x08\x06\0\0\0", 13);
        png += std::string("\0\0\0\0", 4);
        return png;
    }

    ~ScriptedHostAdTest() override { ShutDown(); }

    testing_support::TestHttpServer server;
    std::string picture;
    std::mutex mutex;
    std::vector<std::string> queries;
};

// Both kinds of ad use the unit "good", so they reach the same route and differ only in the query.
// The first load is awaited before the second starts, which fixes their order in the list.
TEST_F(ScriptedHostAdTest, FullScreenRequestsCarryNpaToTheHostAndBannersNothing) {
    Install(server.url());
    auto& data = pelko::DataManager::Manager();
    data.adsConfigParameters = {{"interstitial", "good"}, {"banner", "good"}};
    auto& ads = pelko::AdsLoader::Get();
    ads.CacheInterstitial("interstitial", false);
    ASSERT_TRUE(StepUntil([&] { return ads.isLoadedInterstitial.load(); }));
    ads.LoadBanner();
    ASSERT_TRUE(
        StepUntil([&] { return logs.Contains("--->ADS HandleAdLoadedBanner event received"); }));
    std::lock_guard lock(mutex);
    EXPECT_THAT(queries, ElementsAre("npa=1", ""));
}

TEST_F(ScriptedHostAdTest, BadUnitsHostsAndCreativesFailToLoadWithAMessage) {
    desktop::PictureLimits limits;
    // Large enough for the banner picture, as the "good" case below has to load.
    limits.maxBytes = 512 * 1024;
    Install(server.url(), limits);
    const std::pair<const char*, const char*> cases[] = {
        {"good", "loaded"},
        {"../config", "the ad unit id \"../config\" is not valid"},
        {"not-json", "bad creative for \"not-json\": the creative is not a JSON object"},
        {"plain-click",
         "bad creative for \"plain-click\": the creative's clickUrl is not an https address"},
        {"huge", "bad creative for \"huge\": the picture is 5000x5000 pixels, over the limit"},
        {"text-picture",
         "bad creative for \"text-picture\": the picture is not a PNG or JPEG "
         "image"},
        {"down", "the ad host answered HTTP 500"},
        // 2^32 + 5: read as a 32-bit number it would pass as 5.
        {"wrapping-close",
         "bad creative for \"wrapping-close\": the creative's "
         "closeAfterSeconds is not a whole number from 0 to 30"},
    };
    for (const auto& [unit, expected] : cases) {
        EXPECT_EQ(LoadOutcome(unit), expected) << unit;
    }
    // The unit that loaded under 512 KiB now fails under 1 KiB, so the limit alone makes the
    // difference.
    limits.maxBytes = 1024;
    Install(server.url(), limits);
    EXPECT_THAT(LoadOutcome("good"), HasSubstr("the creative's picture cannot be fetched"));
    // Nothing is expected to listen on this port, so the connection itself fails.
    Install("http://127.0.0.1:1");
    EXPECT_THAT(LoadOutcome("good"), HasSubstr("the ad host cannot be reached"));
}

}  // namespace
