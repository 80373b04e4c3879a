// The catching game's screens drawn by the real renderer under SDL's offscreen driver, at a
// phone's portrait size, a tall phone and a landscape window's play area, and over a house
// banner: every panel lies whole inside the play area and above the banner. Set
// PELKO_SCREENSHOT_DIR to keep the frames as PNG files.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <thread>
#include <tuple>

#include "ads/ads_loader.h"
#include "backends/confighost/static_file_server.h"
#include "backends/sdl/curl_http_client.h"
#include "backends/sdl/gl_renderer.h"
#include "backends/sdl/house_ad_sdk.h"
#include "backends/sdl/play_area.h"
#include "backends/sdl/sdl_window.h"
#include "drop_scene_fixture.h"
#include "engine/render/scene_view.h"
#include "engine/ui/ui_system.h"
#include "platform/services.h"
#include "ui/talking_utils.h"

namespace {

// An absolute path outside the data folder, so the machine running these tests has to provide the
// font.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class DropScreensRenderTest : public drop_testing::DropSceneTest {
  protected:
    // SDL reads this variable when its video starts, so it is set before a test body opens a
    // window. The destructor removes it again to keep it from later tests in the same process.
    DropScreensRenderTest() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
    ~DropScreensRenderTest() override { unsetenv("SDL_VIDEODRIVER"); }

    void Draw(desktop::GlRenderer& renderer, desktop::PlayArea area, int width, int height,
              const std::string& name) {
        engine::RenderList list = engine::ui::BuildRenderList(engine(), {0, 0, 0, 1});
        // The scene is added to the list that already holds the interface, with the play area's
        // own width to height ratio: 540 x 960 gives 0.5625. Without the casts the integer
        // division would give 0.
        engine::AddSceneView(
            engine(), static_cast<float>(area.width) / static_cast<float>(area.height), list);
        renderer.Draw(list, area, width, height);
        // With the variable unset nothing is written. Otherwise the name joins screen and size, as
        // in drop-menu-portrait.png.
        if (const char* folder = getenv("PELKO_SCREENSHOT_DIR")) {
            renderer.SaveScreenshot(std::string(folder) + "/drop-" + name + ".png", width, height);
        }
    }

    // The panel's rectangle lies inside the screen, between `bottom` and the top edge.
    void ExpectWhole(const engine::Component* panel, float bottom, const std::string& name) {
        const auto rect =
            panel->gameObject().GetComponent<engine::ui::RectTransform>()->ScreenRect();
        // Measured against the screen size the engine was given, which is the play area and not
        // the window. Y grows upwards, so min.y is the panel's lower edge, compared with 0 or with
        // the banner's height.
        const glm::vec2 screen{static_cast<float>(engine().input().screenWidth()),
                               static_cast<float>(engine().input().screenHeight())};
        EXPECT_GE(rect.min.x, 0.0f) << name;
        EXPECT_LE(rect.max.x, screen.x) << name;
        EXPECT_GE(rect.min.y, bottom) << name;
        EXPECT_LE(rect.max.y, screen.y) << name;
    }

    // Through the start menu, the countdown, play and the game over, a frame of each.
    void DrawEveryScreen(desktop::GlRenderer& renderer, desktop::PlayArea area, int width,
                         int height, const std::string& name, float bottom) {
        // Loads the scene anew, so each size starts from its own start menu and no score is left
        // from the size before.
        ASSERT_NO_FATAL_FAILURE(Open());
        Draw(renderer, area, width, height, "menu-" + name);
        ExpectWhole(ui->startMenu, bottom, name + " start menu");
        Tap(ui->startMenu->startButton);
        // Half a second after the tap the countdown is still on screen; play is only waited for
        // after this frame.
        driver.StepFor(0.5f);
        Draw(renderer, area, width, height, "count-" + name);
        ASSERT_TRUE(StepUntil([this] { return !flow->playing.empty(); }, 4.0f));
        driver.StepFor(2.5f);
        // Three digits in the score and one lost life put a wider number and an empty heart into
        // the picture.
        ui->scoreDrop->AddPoints(120);
        pelko::EventManager::Manager().Send(pelko::Evento::TAKE_LIFE);
        driver.Step();
        Draw(renderer, area, width, height, "play-" + name);
        ExpectWhole(ui->scoreDrop, bottom, name + " score bar");
        // Together with the one above these make three. Should an obstacle have taken a life
        // meanwhile, the surplus changes nothing, because the bar ignores hits after the last
        // heart.
        pelko::EventManager::Manager().Send(pelko::Evento::TAKE_LIFE);
        pelko::EventManager::Manager().Send(pelko::Evento::TAKE_LIFE);
        ASSERT_TRUE(StepUntil([this] { return Resting(ui->finalScore); }, 2.0f));
        driver.StepFor(0.5f);
        Draw(renderer, area, width, height, "over-" + name);
        ExpectWhole(ui->finalScore, bottom, name + " game over");
    }
};

TEST_F(DropScreensRenderTest, EveryScreenLiesWholeInsideThePlayAreaAtEverySize) {
    for (const auto& [width, height, name] :
         {std::tuple{540, 960, "portrait"}, std::tuple{540, 1200, "tall"},
          std::tuple{1280, 720, "landscape"}}) {
        SCOPED_TRACE(name);
        // Opened before the renderer, which draws into it, and closed after it, since locals are
        // destroyed in reverse order. Each size gets a new pair.
        desktop::SdlWindow window({"test", width, height, true});
        ASSERT_TRUE(window.open());
        desktop::GlRenderer renderer(kFont, PELKO_RUNTIME_DATA_DIR);
        ASSERT_TRUE(renderer.ready());
        const desktop::PlayArea area = desktop::PortraitPlayArea(width, height);
        // The engine sees only the play area, so in the 1280 x 720 window the layout follows the
        // area's size and not the window's.
        driver.SetScreenSize(area.width, area.height);
        services.device.systemHeight = area.height;
        driver.Step();
        DrawEveryScreen(renderer, area, width, height, name, 0.0f);
    }
}

TEST_F(DropScreensRenderTest, OverABottomBannerThePanelsAndTheFieldRiseAboveIt) {
    confighost::StaticFileServer host{PELKO_RUNTIME_DATA_DIR};
    ASSERT_TRUE(host.Start());
    desktop::CurlHttpClient http{desktop::HttpSettings{}};
    // Starts from the services already installed and replaces only http and ads; the others stay
    // as the fixture set them.
    platform::Services installed = platform::Installed();
    installed.http = &http;
    // Downloads progress through this poll at the start of a frame, so they need steps to finish.
    // The callback refers to a local, so frames may run only while this body does.
    engine().OnFrameStart([&http] { http.Poll(); });
    desktop::HouseAdSettings settings;
    settings.host = host.baseUrl();
    desktop::HouseAdSdk sdk(engine(), settings);
    installed.ads = &sdk;
    platform::Install(installed);
    auto& data = pelko::DataManager::Manager();
    data.configHost = host.baseUrl();
    pelko::ModelAdsConfig ads;
    ads.hasBanner = true;
    data.adsConfig = ads;
    data.adsConfigParameters = {{"banner", "house-banner"}};

    desktop::SdlWindow window({"test", 540, 960, true});
    ASSERT_TRUE(window.open());
    desktop::GlRenderer renderer(kFont, PELKO_RUNTIME_DATA_DIR);
    ASSERT_TRUE(renderer.ready());
    driver.Step();
    pelko::AdsLoader::Get().LoadBanner();
    // A wall clock limit, because the banner comes through a real local server and game time says
    // nothing about its arrival. The short sleep leaves the server time to answer, and the ASSERT
    // after the loop reports a timeout.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (engine().Find("Strip") == nullptr && std::chrono::steady_clock::now() < limit) {
        driver.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_NE(engine().Find("Strip"), nullptr) << "the house banner arrived";
    const float banner = static_cast<float>(pelko::AdsLoader::Get().GetBannerHeightInPixels());
    // With a height of 0 the checks below would hold even if nothing had risen.
    ASSERT_GT(banner, 0.0f);
    DrawEveryScreen(renderer, {0, 0, 540, 960}, 540, 960, "banner", banner);
    EXPECT_NEAR(ui->panelsArea->ScreenRect().min.y, banner, 0.5f);
    // The banner's height is in pixels and the player's position in scene units, so it is
    // converted first. The player is expected exactly that far above -3.35.
    const float lifted = pelko::TalkingUtils::Manager().DistanceFromPixelsToScene(engine(), banner);
    EXPECT_NEAR(player->transform().position().y, -3.35f + lifted, 1e-3f);
    // Done while the SDK, the HTTP client and the server still exist; they are destroyed when this
    // body ends.
    pelko::ResetProcessObjects();
}

}  // namespace
