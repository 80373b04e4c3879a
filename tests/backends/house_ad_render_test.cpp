// The house ads and the ad transition scene drawn by the real renderer under SDL's offscreen
// driver, at a phone's portrait size, a tall phone and a landscape window. Set
// PELKO_SCREENSHOT_DIR to keep the frames as PNG files.
#include <gmock/gmock.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "ads/ads_loader.h"
#include "ads/ads_transition.h"
#include "backends/confighost/static_file_server.h"
#include "backends/sdl/gl_renderer.h"
#include "backends/sdl/house_ad_sdk.h"
#include "backends/sdl/sdl_window.h"
#include "core/data_manager.h"
#include "engine/engine.h"
#include "engine/ui/ui_system.h"
#include "pelko_build_info.h"
#include "platform/services.h"
#include "scenes/ads/ads_scene.h"
#include "support/headless_test.h"
#include "support/temp_folder.h"

namespace {

// Brings the engine to a state with an ad or the waiting scene on show, then draws one frame and
// samples pixels where the parts should be. The two house ad tests run a local file server and
// install an ad SDK that fetches from it, so they step the engine in real time until the ad's
// object appears. The waiting test keeps the fixture's own ad service. The ad loader, the data
// manager and the installed services are shared by the process, so they are set before use and
// reset afterwards.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class HouseAdRenderTest : public testing_support::HeadlessTest {
  protected:
    HouseAdRenderTest() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        auto& data = pelko::DataManager::Manager();
        pelko::ModelAdsConfig config;
        config.timeBetweenAds = 60;
        data.adsConfig = config;
        data.adsConfigParameters = {{"Splash", "house-splash"}, {"banner", "house-banner"}};
        data.nextScene = "TalkingScene";
        pelko::RegisterAdsScene(engine().scenes());
        // The scene is registered with nothing in it, so what shows over the black clear colour in
        // the banner test comes from the banner.
        engine().scenes().Register("TalkingScene", [](engine::Scene&) {});
    }
    ~HouseAdRenderTest() override {
        pelko::ResetProcessObjects();
        unsetenv("SDL_VIDEODRIVER");
    }

    // Steps until done() holds or ten seconds of real time have passed. The short sleep gives
    // loading outside the engine's frames time to advance. The condition is asked once more at the
    // end, so success on the last step still counts; it runs at least twice and must have no side
    // effects.
    template <class Done>
    bool StepUntil(Done done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            driver.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    // Draws the frame at `width` x `height` and returns it as RGB rows from the bottom up.
    std::vector<std::uint8_t> Draw(int width, int height, const std::string& name) {
        // A window and renderer are made for each call, so one test can draw at several sizes. The
        // renderer is declared second and therefore destroyed first, while the window still
        // exists.
        desktop::SdlWindow window({"test", width, height, true});
        EXPECT_TRUE(window.open());
        desktop::GlRenderer renderer(kFont, PELKO_DATA_FOLDER);
        EXPECT_TRUE(renderer.ready());
        driver.SetScreenSize(width, height);
        // The steps come after the new size is set, so that the layout can follow it before the
        // list is built.
        driver.Step(2);
        renderer.Draw(engine::ui::BuildRenderList(engine(), {0, 0, 0, 1}), width, height);
        if (const char* folder = getenv("PELKO_SCREENSHOT_DIR")) {
            renderer.SaveScreenshot(std::string(folder) + "/" + name + ".png", width, height);
        }
        return renderer.ReadPixels(0, 0, width, height);
    }

    // Takes the frame's width because the bytes carry no row length; y counts from the bottom, as
    // in Draw's result.
    static std::array<int, 3> Pixel(const std::vector<std::uint8_t>& rgb, int width, int x, int y) {
        const auto at = static_cast<std::size_t>((y * width + x) * 3);
        return {rgb[at], rgb[at + 1], rgb[at + 2]};
    }
};

TEST_F(HouseAdRenderTest, TheFullScreenAdCoversTheSceneWithItsPictureAtEverySize) {
    confighost::StaticFileServer host(PELKO_DATA_FOLDER);
    ASSERT_TRUE(host.Start());
    desktop::HouseAdSettings settings;
    settings.host = host.baseUrl();
    desktop::HouseAdSdk sdk(engine(), settings);
    platform::Services withAds = platform::Installed();
    // Works on a copy of the installed services, so the others stay as the fixture set them and
    // only the ads are replaced.
    withAds.ads = &sdk;
    platform::Install(withAds);
    auto& ads = pelko::AdsLoader::Get();
    ads.CacheInterstitial("Splash", false);
    ads.LoadBanner();
    ASSERT_TRUE(StepUntil([&] { return ads.isLoadedInterstitial.load(); }));
    engine().scenes().LoadSceneNow(pelko::kAdsScene);
    ASSERT_TRUE(StepUntil([&] { return engine().Find("HouseAd") != nullptr; }));

    for (const auto& [width, height, name] :
         {std::tuple{540, 960, "ad-portrait"}, std::tuple{540, 1170, "ad-tall"},
          std::tuple{960, 540, "ad-landscape"}}) {
        const auto rgb = Draw(width, height, name);
        const auto corner = Pixel(rgb, width, 2, 2);
        EXPECT_LT(corner[0] + corner[1] + corner[2], 150) << name << ": the dark backdrop";
        const auto centre = Pixel(rgb, width, width / 2, height / 2);
        EXPECT_GT(centre[0], 200) << name << ": the creative's warm picture in the middle";
        EXPECT_GT(centre[0], centre[2] + 20) << name;
    }
    // The SDK is a local that is destroyed before the fixture's destructor runs, so the shared
    // objects are reset here while it is still alive.
    pelko::ResetProcessObjects();
}

TEST_F(HouseAdRenderTest, TheBannerIsAStripAlongTheBottomOfTheScene) {
    confighost::StaticFileServer host(PELKO_DATA_FOLDER);
    ASSERT_TRUE(host.Start());
    desktop::HouseAdSettings settings;
    settings.host = host.baseUrl();
    desktop::HouseAdSdk sdk(engine(), settings);
    platform::Services withAds = platform::Installed();
    withAds.ads = &sdk;
    platform::Install(withAds);
    engine().scenes().LoadSceneNow("TalkingScene");
    pelko::AdsLoader::Get().LoadBanner();
    ASSERT_TRUE(StepUntil([&] { return engine().Find("Strip") != nullptr; }));
    const auto rgb = Draw(540, 960, "banner-portrait");
    int strip = 0;
    // Takes 60 samples, from x = 0 to 531, two rows above the bottom edge. More than 50 must be
    // bluish, which leaves room for lettering or a picture on the strip.
    for (int x = 0; x < 540; x += 9) {
        const auto p = Pixel(rgb, 540, x, 2);
        strip += p[2] > 100 && p[2] > p[1] ? 1 : 0;
    }
    EXPECT_GT(strip, 50) << "the night-blue strip spans the bottom";
    // 90 dp at 160 dpi: the smart-banner height of the 1920-pixel screen it was made on.
    const auto above = Pixel(rgb, 540, 270, 100);
    EXPECT_EQ(above, (std::array<int, 3>{0, 0, 0})) << "and ends 90 pixels up";
    EXPECT_NE(Pixel(rgb, 540, 270, 80), above) << "the strip is 90 pixels high";
    pelko::ResetProcessObjects();
}

TEST_F(HouseAdRenderTest, WhileItWaitsTheTransitionShowsACalmColourAndItsSpinner) {
    auto& ads = pelko::AdsLoader::Get();
    ads.CacheInterstitial("Splash", false);
    // Here the load is completed by hand, so the scene starts with an ad ready and no server or
    // waiting is needed.
    services.ads.last()->Load();
    engine().scenes().LoadSceneNow(pelko::kAdsScene);
    ASSERT_EQ(engine().scenes().activeName(), "AdsScene") << "waiting for the ad to close";
    const auto rgb = Draw(540, 960, "ads-scene-waiting");
    const auto corner = Pixel(rgb, 540, 10, 10);
    EXPECT_GT(corner[2], 220) << "a light, calm blue";
    EXPECT_GT(corner[2], corner[0]);
    // The arc runs round the ring between the hole and the track, centred on the screen.
    int spinner = 0;
    // The spinner's angle in this frame is not fixed, so the full circle is searched and one hit
    // is enough. At radius 38, steps of two degrees lie about 1.3 pixels apart; degree 0 samples
    // (308, 480).
    for (int degree = 0; degree < 360; degree += 2) {
        const double angle = degree * 3.14159265 / 180.0;
        const auto p = Pixel(rgb, 540, 270 + static_cast<int>(38.0 * std::cos(angle)),
                             480 + static_cast<int>(38.0 * std::sin(angle)));
        spinner += p[0] < 150 && p[2] > 180 ? 1 : 0;
    }
    EXPECT_GT(spinner, 0) << "the spinner's arc is drawn";
}

}  // namespace
