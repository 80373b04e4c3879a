/*
 * Feeds load reports to the loading window and watches its bar and its requests. Each of three
 * items reports once; a success moves the bar's target on by a third, and the bar follows at a
 * fixed speed as frames pass. A bar that arrives at full asks for the main scene, while a failure
 * among the three reports asks for the no-connection pop-up instead. Both answers go through one
 * event, as true and false, which the fixture records in order.
 */
#include "startup/loading_window.h"

#include <gmock/gmock.h>

#include "core/data_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "support/headless_test.h"

namespace {

using pelko::LoadingItems;
using pelko::LoadingWindow;

class LoadingWindowTest : public testing_support::HeadlessTest {
  protected:
    LoadingWindowTest() {
        // The texts are stored before the window exists, because it takes its caption from them
        // when it starts.
        pelko::LanguageTexts texts;
        texts.LOADING = "Loading...";
        pelko::DataManager::Manager().text = texts;
        // Holds back the components' awakening until this constructor ends, so the window finds
        // its caption and bar already assigned.
        auto batch = engine().DeferAwake();
        auto& canvas = Object("Canvas");
        canvas.AddComponent<engine::ui::Canvas>();
        auto& caption = engine().CreateObject("Caption", &canvas);
        caption.AddComponent<engine::ui::RectTransform>();
        auto& text = caption.AddComponent<engine::ui::Text>();
        bar = &engine().CreateObject("Bar", &canvas).AddComponent<engine::ui::RectTransform>();
        // The width is also the distance to travel: the bar starts one width to the left, at -600,
        // and is full at 0. Its height of -300 must not change.
        bar->sizeDelta = {600.0f, 40.0f};
        bar->anchoredPosition = {0.0f, -300.0f};
        window = &canvas.AddComponent<LoadingWindow>();
        window->texto = &text;
        window->barra = bar;
        window->ChangeToMainScene.AddListener([this](bool main) { requests.push_back(main); });
    }

    engine::ui::RectTransform* bar = nullptr;
    LoadingWindow* window = nullptr;
    std::vector<bool> requests;
};

TEST_F(LoadingWindowTest, EachLoadedItemMovesTheTargetAThirdAndAFullBarAsksForTheMainScene) {
    driver.Step();
    EXPECT_EQ(window->texto->text, "Loading...");
    EXPECT_FLOAT_EQ(bar->anchoredPosition.x, -600.0f);
    EXPECT_FLOAT_EQ(bar->anchoredPosition.y, -300.0f);

    window->Loading(LoadingItems::ADS, true);
    EXPECT_FLOAT_EQ(window->nextPosition, -400.0f);
    window->Loading(LoadingItems::LANGUAGES, true);
    EXPECT_FLOAT_EQ(window->nextPosition, -200.0f);
    // The bar moves towards the latest target at its own speed, so it is at -500 while the target
    // is already at -200.
    driver.Step(1, 0.5f);  // 100 units at 200 per second
    EXPECT_FLOAT_EQ(bar->anchoredPosition.x, -500.0f);
    window->Loading(LoadingItems::CONFIG, true);
    EXPECT_FLOAT_EQ(window->nextPosition, 0.0f);
    driver.Step(1, 2.0f);
    EXPECT_TRUE(requests.empty());  // 400 units to go: at -100
    // At 200 units per second this step would reach 100, but the bar is held at 0.
    driver.Step(1, 1.0f);           // not past the target
    EXPECT_FLOAT_EQ(bar->anchoredPosition.x, 0.0f);
    EXPECT_THAT(requests, testing::ElementsAre(true));
    driver.Step(2);  // asked again every frame until the scene goes
    EXPECT_THAT(requests, testing::ElementsAre(true, true, true));
}

TEST_F(LoadingWindowTest, OnlyTheFirstReportCountsAndAFailureAsksForTheNoConnectionPopUp) {
    driver.Step();
    window->Loading(LoadingItems::LANGUAGES, false);
    // The first report for an item stands, so a late success cannot cancel its failure.
    window->Loading(LoadingItems::LANGUAGES, true);  // ignored
    window->Loading(LoadingItems::CONFIG, true);
    EXPECT_TRUE(requests.empty());
    // The third distinct item completes the set, and the request goes out at once without waiting
    // for a frame.
    window->Loading(LoadingItems::ADS, true);
    EXPECT_THAT(requests, testing::ElementsAre(false));
    // Counts successes and not reports: two thirds of 600 puts the target at -200.
    EXPECT_EQ(window->progreso, 2);
    driver.Step(600);
    EXPECT_FLOAT_EQ(bar->anchoredPosition.x, -200.0f);  // never full
    // Still a single entry after 600 frames: the failure is reported once, unlike the full bar's
    // repeated request.
    EXPECT_THAT(requests, testing::ElementsAre(false));
}

TEST_F(LoadingWindowTest, WithoutReportsOrOnceStoppedTheBarStandsStill) {
    driver.Step(120);
    EXPECT_FLOAT_EQ(bar->anchoredPosition.x, -600.0f);
    window->Loading(LoadingItems::ADS, true);
    window->Loading(LoadingItems::LANGUAGES, true);
    window->Loading(LoadingItems::CONFIG, true);
    // 2.9 s at 200 per second is 580 units, which leaves 20 to go.
    driver.Step(1, 2.9f);  // about to fill
    // Without this the next frames would close the gap and send the request. Clearing the flag
    // halts both.
    window->isActive = false;
    driver.Step(300);
    EXPECT_FLOAT_EQ(bar->anchoredPosition.x, -20.0f);
    EXPECT_TRUE(requests.empty());
}

TEST_F(LoadingWindowTest, AReportInTheFrameTheWindowIsBuiltCounts) {
    // No frame has been stepped yet, so these reports arrive before the window's first update and
    // must not be lost or reset by it.
    window->Loading(LoadingItems::CONFIG, false);
    window->Loading(LoadingItems::ADS, true);
    window->Loading(LoadingItems::LANGUAGES, true);
    EXPECT_THAT(requests, testing::ElementsAre(false));
}

}  // namespace
