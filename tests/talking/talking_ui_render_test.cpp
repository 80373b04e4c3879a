// The main scene's selector and collection drawn by the real renderer under SDL's offscreen
// driver, at a phone's portrait size, a tall phone and a landscape window's play area, with the
// collection and its icons from the embedded configuration host. Set PELKO_SCREENSHOT_DIR to
// keep the frames as PNG files.
#include <gmock/gmock.h>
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
#include "backends/sdl/xdg_open_activity.h"
#include "collection/talking_collection_cell.h"
#include "core/data_manager.h"
#include "engine/engine.h"
#include "engine/render/scene_view.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "pelko_build_info.h"
#include "platform/services.h"
#include "scenes/talking/talking_scene.h"
#include "support/headless_test.h"
#include "talking/talking_ui_controller.h"

namespace {

// Handed to GlRenderer for text. The tests that draw assert ready() first, so a renderer that
// could not be set up stops them before any pixel is judged.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Replaces parts of the headless setup with desktop ones: a real HTTP client talking to a local
// file server, and in the tests a real window and renderer. Frames are still stepped by the
// driver, so waiting for a download means stepping until it arrives.
class TalkingUiRenderTest : public testing_support::HeadlessTest {
  protected:
    TalkingUiRenderTest() {
        // Must be set before a test creates its window, as SDL chooses its video driver when video
        // starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // A copy of the installed services with one pointer changed, so everything but HTTP stays
        // headless.
        platform::Services withHttp = platform::Installed();
        withHttp.http = &http;
        platform::Install(withHttp);
        // Polling at the start of each frame delivers finished downloads from inside
        // driver.Step(); without stepping, no reply would reach the scene.
        engine().OnFrameStart([this] { http.Poll(); });
        auto& data = pelko::DataManager::Manager();
        data.configHost = host.baseUrl();
        pelko::LanguageTexts texts;
        texts.SELECT_GAME = "Choose a game";
        texts.COMING_SOON = "Coming soon!";
        data.text = texts;
        pelko::RegisterTalkingScene(engine().scenes());
        for (const char* name : {"Game_Drop", "Pelko_Music", "Scene_Vals"}) {
            engine().scenes().Register(name, [](engine::Scene&) {});
        }
    }
    ~TalkingUiRenderTest() override {
        // The body of a destructor runs before the members are destroyed, so the process-wide
        // objects are reset while the HTTP client and the server still exist.
        pelko::ResetProcessObjects();
        unsetenv("SDL_VIDEODRIVER");
    }

    // Steps frames until `done` holds or ten seconds of real time have passed. The limit uses the
    // wall clock because the replies come over a real connection, and the short sleep gives them
    // time to arrive. The condition is asked once more at the end, so success in the last frame
    // still counts.
    template <class Done>
    bool StepUntil(Done done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            driver.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    pelko::TalkingUiController& Ui() {
        return *engine().FindObjectOfType<pelko::TalkingUiController>();
    }
    bool IconsLoaded() {
        const auto cells = Ui().verticalLayout->children();
        // The check for emptiness matters: all_of is true for an empty range, so a collection
        // whose cells do not exist yet would otherwise count as loaded.
        return !cells.empty() && std::all_of(cells.begin(), cells.end(), [](auto* cell) {
            return cell->template GetComponent<pelko::TalkingCollectionCell>()->icon->sprite;
        });
    }

    // Draws the frame into a `width` x `height` window, the scene in its play area; RGB rows
    // from the bottom up.
    std::vector<std::uint8_t> Draw(desktop::GlRenderer& renderer, desktop::PlayArea area, int width,
                                   int height, const std::string& name) {
        // The interface list is built first and the scene view is then added to it. The view takes
        // its aspect ratio from the play area and not from the window, which keeps the scene
        // undistorted when the two differ.
        engine::RenderList list = engine::ui::BuildRenderList(engine(), {0, 0, 0, 1});
        engine::AddSceneView(
            engine(), static_cast<float>(area.width) / static_cast<float>(area.height), list);
        renderer.Draw(list, area, width, height);
        if (const char* folder = getenv("PELKO_SCREENSHOT_DIR")) {
            renderer.SaveScreenshot(std::string(folder) + "/" + name + ".png", width, height);
        }
        // Reads the whole window, so callers add area.x to reach a point inside the play area.
        return renderer.ReadPixels(0, 0, width, height);
    }
    static std::array<int, 3> Pixel(const std::vector<std::uint8_t>& rgb, int width, int x, int y) {
        // Three bytes a pixel, rows counted from the bottom: with a width of 540, the pixel at x
        // 270, y 2 starts at byte (2 * 540 + 270) * 3 = 4050. The caller keeps x and y inside the
        // window.
        const auto at = static_cast<std::size_t>((y * width + x) * 3);
        return {rgb[at], rgb[at + 1], rgb[at + 2]};
    }

    // The order of these members matters. The server is created and started before the
    // constructor's body asks for its base URL, and the client is destroyed before the server it
    // talks to.
    confighost::StaticFileServer host{PELKO_DATA_FOLDER};
    bool started = host.Start();
    desktop::CurlHttpClient http{desktop::HttpSettings{}};
};

TEST_F(TalkingUiRenderTest, TheSelectorAndTheCollectionCoverTheScreenAtEverySize) {
    ASSERT_TRUE(started);
    for (const auto& [width, height, name] :
         {std::tuple{540, 960, "portrait"}, std::tuple{540, 1200, "tall"},
          std::tuple{960, 540, "landscape"}}) {
        desktop::SdlWindow window({"test", width, height, true});
        ASSERT_TRUE(window.open());
        // Declared after the window, so it is destroyed first at the end of each pass.
        desktop::GlRenderer renderer(kFont, PELKO_DATA_FOLDER);
        ASSERT_TRUE(renderer.ready());
        const desktop::PlayArea area = desktop::PortraitPlayArea(width, height);
        // The engine gets the size of the play area, not the window's, and runs a frame with it
        // before the scene is built.
        driver.SetScreenSize(area.width, area.height);
        driver.Step();
        engine().scenes().LoadSceneNow(pelko::kTalkingScene);
        driver.StepFor(1.0f);
        // The pixels are not checked here; the call draws the plain main scene and keeps a picture
        // when a folder is set.
        Draw(renderer, area, width, height, std::string("main-") + name);

        Ui().OpenGameSelector();
        driver.StepFor(1.0f);
        auto rgb = Draw(renderer, area, width, height, std::string("selector-") + name);
        // Just under the panel's top edge, right of the title: the cream card.
        const auto card = Pixel(rgb, width, area.x + area.width / 2, area.height * 3 / 4);
        EXPECT_GT(card[0], 230) << name;
        EXPECT_GT(card[1], 220) << name;
        EXPECT_GT(card[2], 200) << name;

        Ui().CloseGameSelector();
        driver.StepFor(1.0f);
        Ui().OpenCollection();
        // Cells and icons arrive over HTTP, so this waits for them; the second after it is for the
        // panel's slide.
        ASSERT_TRUE(StepUntil([this] { return IconsLoaded(); })) << name;
        driver.StepFor(1.0f);
        rgb = Draw(renderer, area, width, height, std::string("collection-") + name);
        // Rows count from the bottom, so this is four rows below the top edge of the play area.
        // The limits are loose, strong blue and little red, to tell the header from the scene
        // behind it without fixing an exact shade.
        const auto header = Pixel(rgb, width, area.x + area.width / 2, area.height - 4);
        EXPECT_GT(header[2], 200) << name << ": the blue header at the top";
        EXPECT_LT(header[0], 120) << name;
    }
}

TEST_F(TalkingUiRenderTest, WithABannerTheBottomRowSitsAboveIt) {
    ASSERT_TRUE(started);
    desktop::HouseAdSettings settings;
    settings.host = host.baseUrl();
    // The SDK and the window are locals of this test, while the installed services keep a plain
    // pointer to the SDK.
    desktop::HouseAdSdk sdk(engine(), settings);
    platform::Services withAds = platform::Installed();
    withAds.ads = &sdk;
    platform::Install(withAds);
    auto& data = pelko::DataManager::Manager();
    pelko::ModelAdsConfig ads;
    ads.hasBanner = true;
    data.adsConfig = ads;
    data.adsConfigParameters = {{"banner", "house-banner"}};
    desktop::SdlWindow window({"test", 540, 960, true});
    ASSERT_TRUE(window.open());
    desktop::GlRenderer renderer(kFont, PELKO_DATA_FOLDER);
    ASSERT_TRUE(renderer.ready());
    driver.SetScreenSize(540, 960);
    // Equal to the screen height, so no space is reserved for system bars and the banner alone
    // moves the row.
    services.device.systemHeight = 960;
    driver.Step();
    pelko::AdsLoader::Get().LoadBanner();
    // The banner must be on screen before the scene loads, since its height is what the layout
    // adds.
    ASSERT_TRUE(StepUntil([&] { return engine().Find("Strip") != nullptr; }));
    engine().scenes().LoadSceneNow(pelko::kTalkingScene);
    driver.StepFor(1.0f);
    Draw(renderer, {0, 0, 540, 960}, 540, 960, "main-banner");
    const int banner = pelko::AdsLoader::Get().GetBannerHeightInPixels();
    ASSERT_GT(banner, 0);
    // Half-size canvas units: the arrow rests 60 units up and the round button 64, each lifted by
    // the banner's height once.
    for (const auto& [name, rest] :
         {std::pair{"DressLeft", 30.0f}, std::pair{"GamesButton", 32.0f}}) {
        const auto rect =
            engine().Find(name)->GetComponent<engine::ui::RectTransform>()->ScreenRect();
        // With a banner 50 pixels high, for example, DressLeft would start at 80 and GamesButton
        // at 82. A layout applied twice would put them at 130 and 132 and fail.
        EXPECT_NEAR(rect.min.y, rest + static_cast<float>(banner), 1.0f) << name;
    }
    // Done here because the SDK goes away when this test's body ends, before the fixture's
    // destructor makes its own reset.
    pelko::ResetProcessObjects();
}

// The back key on the desktop: the activity minimises the window, whose next events say the
// app is paused.
TEST_F(TalkingUiRenderTest, TheBackKeyMinimisesTheWindowWhichPausesTheApp) {
    desktop::SdlWindow window({"test", 540, 960, true});
    ASSERT_TRUE(window.open());
    desktop::XdgOpenActivity activity;
    // Captures the window by reference; the window is declared first and so outlives the activity.
    activity.sendToBackground = [&window] { window.Minimize(); };
    platform::Services withActivity = platform::Installed();
    withActivity.activity = &activity;
    platform::Install(withActivity);
    engine().scenes().LoadSceneNow(pelko::kTalkingScene);
    driver.Step();
    engine::FrameInput before;
    // Drains the events of the window's creation and shows that none of them reports a pause, so
    // the one found later comes from the back key.
    window.PollEvents(before);
    EXPECT_FALSE(before.pause.has_value());
    driver.PressBack();
    driver.Step();
    engine::FrameInput after;
    window.PollEvents(after);
    // Compared as an optional: a missing value, meaning no pause event at all, fails just as false
    // would.
    EXPECT_EQ(after.pause, std::optional<bool>(true));
    EXPECT_EQ(engine().scenes().activeName(), pelko::kTalkingScene) << "not closed, not changed";
}

}  // namespace
