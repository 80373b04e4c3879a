/*
 * Checks how a screen's interface is moved clear of an ad banner and of space reserved by the
 * system, and the unit conversions behind those moves. The fixture builds a canvas with a main and
 * a bottom rectangle, and a controller shifts their anchored positions by pixel heights converted
 * to canvas units. Screen height, system height and density come from the driver and the fake
 * device, so each test sets them before the call that reads them. Direct layout calls move
 * relative to the current position, while the banner manager lays out again from the start after a
 * resize.
 */
#include <gmock/gmock.h>

#include "ads/ads_loader.h"
#include "core/data_manager.h"
#include "core/event_manager.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "support/headless_test.h"
#include "ui/screen_banner_manager.h"
#include "ui/talking_utils.h"

namespace {

using pelko::AdsLoader;
using pelko::TalkingUtils;
using pelko::UIScreenResizer;

// A 2160-pixel-high screen whose canvas, matching the height, is 1920 units high; the main
// and bottom interfaces of a screen controller on it.
class BannerLayoutTest : public testing_support::HeadlessTest {
  protected:
    BannerLayoutTest() {
        driver.SetScreenSize(1215, 2160);
        // Matching the height alone makes one canvas unit 2160 / 1920 = 1.125 pixels, whatever the
        // width.
        canvas.matchWidthOrHeight = 1.0f;
        // Equal to the screen height, so by default nothing is reserved; tests raise it to 2280 to
        // reserve 120 pixels.
        services.device.systemHeight = 2160;
        // A frame is run so that the canvas has taken in the new size before anything is measured
        // with it.
        driver.Step();
    }
    engine::ui::RectTransform& Rect(const char* name, glm::vec2 at) {
        auto& rect = engine()
                         .CreateObject(name, &canvas.gameObject())
                         .AddComponent<engine::ui::RectTransform>();
        rect.anchoredPosition = at;
        return rect;
    }
    // A controller with its fields set before it wakes, as a scene builder sets them.
    template <class T>
    T& Controller() {
        // Held until the function returns, so the component wakes only after its three references
        // are set. Without it, waking would find them null.
        const auto batch = engine().DeferAwake();
        auto& controller = Object("Controller").AddComponent<T>();
        controller.mainUi = &mainUi;
        controller.bottomUi = &bottomUi;
        controller.canvas = &canvas;
        return controller;
    }

    // Declared before the two rectangles, because Rect() makes them children of this canvas and
    // members are initialised in the order they are declared.
    engine::ui::Canvas& canvas = Object("Canvas").AddComponent<engine::ui::Canvas>();
    engine::ui::RectTransform& mainUi = Rect("MainUI", {0.0f, -40.0f});
    engine::ui::RectTransform& bottomUi = Rect("BottomUI", {0.0f, 50.0f});
};

TEST_F(BannerLayoutTest, BannerAndReservedSpaceMoveTheInterfaceOutOfTheWay) {
    struct Case {
        const char* what;
        bool wanted;
        bool top;
        int systemHeight;
        float mainY;
        float bottomY;
        int32_t distanceFromTop;  // 5: left as it was
    };
    // A banner of 168 pixels is 168 / 1.125 = 149.3333 units; 2280 - 2160 = 120 reserved pixels
    // are 106.6667 units. The banner moves the interface on its own side, the reserved space
    // always the bottom one, and both add up to 256 at the bottom. With reserved space, the
    // distance from the top becomes 107, the rounded 106.6667.
    const Case cases[] = {
        {"bottom banner", true, false, 2160, -40.0f, 50.0f + 149.3333f, 5},
        {"top banner", true, true, 2160, -40.0f - 149.3333f, 50.0f, 5},
        {"banners not wanted, reserved space", false, false, 2280, -40.0f, 50.0f + 106.6667f, 107},
        {"bottom banner and reserved space", true, false, 2280, -40.0f, 50.0f + 256.0f, 107},
        {"top banner and reserved space", true, true, 2280, -40.0f - 149.3333f, 50.0f + 106.6667f,
         107},
    };
    auto& resizer = Controller<UIScreenResizer>();
    for (const Case& c : cases) {
        // Positions and distance are put back for each case, since every layout adds to what it
        // finds; 5 is a marker that shows whether the distance was written.
        mainUi.anchoredPosition = {0.0f, -40.0f};
        bottomUi.anchoredPosition = {0.0f, 50.0f};
        AdsLoader::Get().distanceFromTop = 5;
        resizer.ApplyLayout({c.systemHeight, c.top, c.wanted, 168});
        EXPECT_NEAR(mainUi.anchoredPosition.y, c.mainY, 1e-3f) << c.what;
        EXPECT_NEAR(bottomUi.anchoredPosition.y, c.bottomY, 1e-3f) << c.what;
        EXPECT_EQ(mainUi.anchoredPosition.x, 0.0f) << c.what;
        EXPECT_EQ(AdsLoader::Get().distanceFromTop, c.distanceFromTop) << c.what;
    }
}

TEST_F(BannerLayoutTest, MovesAreLoggedAndRelativeSoASecondRunMovesAgain) {
    auto& resizer = Controller<UIScreenResizer>();
    // Drops whatever was logged while the controller woke, so the exact list below covers one
    // layout.
    logs.Clear();
    resizer.ApplyLayout({2280, false, true, 168});
    EXPECT_THAT(logs.Lines(),
                testing::ElementsAre(
                    "Screen has bottom banner, going to move bottom ui from (0.00, 50.00)",
                    "Screen has bottom banner, moved bottom ui to (0.00, 199.33)",
                    "Screen has reserved space: 120 going to move bottom ui from (0.00, 199.33)",
                    "Screen has reserved space: moved bottom ui to (0.00, 306.00)"));
    resizer.ApplyLayout({2280, false, true, 168});
    // Twice the move of 149.3333 + 106.6667 = 256 units: a caller that lays out again must restore
    // the positions first.
    EXPECT_NEAR(bottomUi.anchoredPosition.y, 50.0f + 2.0f * 256.0f, 1e-3f);
}

TEST_F(BannerLayoutTest, MissingReferencesAreNamedInAWarningAndNothingMoves) {
    // Kept to the end of the test, so the component does not wake by itself and the explicit call
    // below is the one that logs.
    const auto batch = engine().DeferAwake();
    auto& resizer = Object("Controller").AddComponent<UIScreenResizer>();
    resizer.mainUi = &mainUi;
    resizer.bottomUi = &bottomUi;
    // Reserves space on purpose: with a canvas there would be something to move, so an unchanged
    // position proves the early exit.
    services.device.systemHeight = 2280;
    resizer.ResizeScreen();
    EXPECT_TRUE(
        logs.Contains("Can't resize UI, null checks: mainUI True\ncanvas False\nbottomUI True"));
    EXPECT_EQ(bottomUi.anchoredPosition, glm::vec2(0.0f, 50.0f));
}

TEST_F(BannerLayoutTest, AControllerLaysOutAtCreationFollowsResizesAndAnswersBannerEvents) {
    pelko::DataManager::Manager().adsConfig = pelko::ModelAdsConfig{};
    pelko::DataManager::Manager().adsConfig->hasBanner = true;
    services.device.systemHeight = 2280;
    Controller<pelko::ScreenBannerManager>();
    // No banner has been requested in this run: its height is 0, so only the reserved space
    // moves anything, but the banner's log lines are written.
    EXPECT_TRUE(logs.Contains("Screen has bottom banner, moved bottom ui to (0.00, 50.00)"));
    EXPECT_NEAR(bottomUi.anchoredPosition.y, 50.0f + 106.6667f, 1e-3f);
    EXPECT_EQ(AdsLoader::Get().distanceFromTop, 107);

    driver.SetScreenSize(1283, 2280);  // the system's bar goes away: nothing is reserved
    driver.Step();
    // Back at 50 and not at 156.6667: the manager undoes its earlier move before it lays out for
    // the new size.
    EXPECT_NEAR(bottomUi.anchoredPosition.y, 50.0f, 1e-4f);

    logs.Clear();
    pelko::EventManager::Manager().Send(pelko::Evento::SHOW_BANNER);
    pelko::EventManager::Manager().Send(pelko::Evento::HIDE_BANNER);
    EXPECT_THAT(logs.Lines(),
                testing::ElementsAre(">ADS show banner", "--->ADS banner toggle, visible? True",
                                     ">ADS hide banner", "--->ADS banner toggle, visible? False"));
}

TEST_F(BannerLayoutTest, SmartBannerHeightFollowsTheScreenHeightInDp) {
    struct Case {
        float dpi;
        float screenHeight;
        int32_t pixels;
    };
    // The height is divided by dpi / 160 to choose 32, 50 or 90 dp, and the choice is multiplied
    // back. At 480 dpi, 2160 pixels are exactly 720 dp, giving 50 * 3 = 150, while one pixel more
    // gives 90 * 3 = 270. At 420 dpi the factor stays 2.625, so 1100 pixels are about 419 dp and
    // 50 dp become 131.
    for (const Case& c :
         {Case{160, 400, 32}, Case{160, 401, 50}, Case{160, 720, 50}, Case{160, 721, 90},
          Case{480, 2160, 150}, Case{480, 2161, 270}, Case{420, 1000, 84}, Case{420, 1100, 131}}) {
        services.device.screenDpi = c.dpi;
        EXPECT_EQ(TalkingUtils::Manager().SmartBannerSizeToPixels(c.screenHeight), c.pixels)
            << c.dpi << " dpi, " << c.screenHeight << " pixels";
    }
}

TEST_F(BannerLayoutTest, BannerSizesUseWholePixelsPerDpRoundedHalfToEven) {
    // Here the factor itself is rounded first: 420 dpi gives 2.625, so 3 and 150 pixels. Halves go
    // to the even number: 400 dpi gives 2.5, so 2 and 100 pixels, while 560 gives 3.5, so 4 and
    // 200. At 120 dpi, 0.75 becomes 1.
    for (const auto& [dpi, pixels] :
         {std::pair{420.0f, 150}, {400.0f, 100}, {560.0f, 200}, {160.0f, 50}, {120.0f, 50}}) {
        services.device.screenDpi = dpi;
        EXPECT_EQ(TalkingUtils::Manager().BannerSizeToPixels(50), pixels) << dpi << " dpi";
    }
}

TEST_F(BannerLayoutTest, DistancesConvertBetweenPixelsInterfaceAndSceneUnits) {
    const TalkingUtils& utils = TalkingUtils::Manager();
    EXPECT_NEAR(utils.DistanceFromPixelsToUi(canvas, 168.0f), 149.3333f, 1e-3f);
    EXPECT_NEAR(utils.DistanceFromUiToPixels(canvas, 1920.0f), 2160.0f, 1e-2f);

    driver.SetScreenSize(600, 1000);
    driver.Step();
    auto& camera = Object("Main Camera").AddComponent<engine::Camera>();
    camera.orthographic = true;
    // Half the visible height, so the camera shows 10 scene units over 1000 pixels: 100 pixels are
    // one unit, and 10 units are the canvas's full 1920.
    camera.orthographicSize = 5.0f;
    EXPECT_FLOAT_EQ(utils.DistanceFromPixelsToScene(engine(), 100.0f), 1.0f);
    EXPECT_FLOAT_EQ(utils.DistanceFromSceneToPixels(engine(), 1.0f), 100.0f);
    EXPECT_FLOAT_EQ(utils.DistanceFromSceneToUi(canvas, 10.0f), 1920.0f);
    EXPECT_FLOAT_EQ(utils.DistanceFromUiToScene(canvas, 1920.0f), 10.0f);
    EXPECT_FALSE(utils.IsIPhoneX());
}

}  // namespace
