/*
 * Drives the birth-year wheel of the age gate and checks which years pass. The clock is set before
 * the panel is built, because the starting year is worked out from it. Next and previous turn the
 * wheel by one year, and accept sends a yes or no through the age event, which the fixture
 * collects. A turn takes time, and input during it is dropped, so the tests step the frames until
 * it has ended before they act again.
 */
#include <gmock/gmock.h>

#include "core/data_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "scenes/splash/age_gate_panel.h"
#include "startup/age_gate/debug_age_data.h"
#include "startup/age_gate/element_ui_age_rotation.h"
#include "startup/age_gate/ui_age_gate.h"
#include "startup/age_gate/ui_age_rotation.h"
#include "support/headless_test.h"

namespace {

using pelko::AgeGate::UiAgeGate;
using testing::ElementsAre;

class AgeGateTest : public testing_support::HeadlessTest {
  protected:
    void Build(int year, int month = 6, int day = 15) {
        services.device.now = {year, month, day, 10, 0, 0};
        auto& canvas = Object("Canvas");
        canvas.AddComponent<engine::ui::Canvas>();
        canvas.AddComponent<engine::ui::EventSystem>();
        gate = &pelko::splash::BuildAgeGatePanel(canvas);
        gate->ageEvent.AddListener([this](bool allowed) { results.push_back(allowed); });
        driver.Step();
    }

    // The labels' texts by the slot each one occupies.
    std::vector<std::string> SlotTexts() const {
        // Labels move from slot to slot as the wheel turns, so their order in the list says
        // nothing about what is on screen. Each text is filed under its label's current position,
        // which must lie between 0 and 3.
        std::vector<std::string> texts(4);
        for (auto* label : gate->ageRotation->texts) {
            texts[static_cast<std::size_t>(label->GetPosition())] = label->texto->text;
        }
        return texts;
    }
    // Slots 1 to 3; slot 0 recycles a label and is hidden, so its text may be stale.
    std::vector<std::string> VisibleTexts() const {
        const auto all = SlotTexts();
        return {all.begin() + 1, all.end()};
    }

    void Turn(bool next) {
        next ? gate->NextYear() : gate->PreviousYear();
        // A quarter of a second covers a whole turn. With less, the next call would fall into the
        // turn and be ignored.
        driver.StepFor(0.25f);
    }

    UiAgeGate* gate = nullptr;
    std::vector<bool> results;
};

TEST_F(AgeGateTest, TheWheelStartsAtTheYoungestYearThatPasses) {
    Build(2024);
    EXPECT_EQ(gate->ageYear, 2009);
    EXPECT_THAT(SlotTexts(), ElementsAre("2007", "2008", "2009", "2010"));
    // 2024 - 2009 = 15 passes, while 2010, after one turn, gives 14 and is refused.
    gate->Accept();
    Turn(true);
    EXPECT_EQ(gate->ageYear, 2010);
    EXPECT_THAT(VisibleTexts(), ElementsAre("2009", "2010", "2011"));
    gate->Accept();
    EXPECT_THAT(results, ElementsAre(true, false));
}

TEST_F(AgeGateTest, YearsRunInACircle) {
    Build(2024);
    // Fifteen turns lead from 2009 to 2024, the current year and the last on the wheel. One more
    // wraps to 1900.
    for (int i = 0; i < 15; ++i) {
        Turn(true);
    }
    EXPECT_EQ(gate->ageYear, 2024);
    Turn(true);
    EXPECT_EQ(gate->ageYear, 1900);
    EXPECT_THAT(VisibleTexts(), ElementsAre("2024", "1900", "1901"));
    Turn(true);
    EXPECT_THAT(VisibleTexts(), ElementsAre("1900", "1901", "1902"));
    // Two turns back from 1901 cross the same seam in the other direction.
    Turn(false);
    Turn(false);
    EXPECT_EQ(gate->ageYear, 2024);
    EXPECT_THAT(VisibleTexts(), ElementsAre("2023", "2024", "1900"));
}

TEST_F(AgeGateTest, NothingIsTakenWhileTheWheelTurns) {
    Build(2024);
    gate->NextYear();
    // Stops in the middle of the turn, so the three calls that follow all meet a moving wheel.
    driver.StepFor(0.1f);
    gate->NextYear();
    gate->PreviousYear();
    gate->Accept();
    EXPECT_TRUE(results.empty());
    driver.StepFor(0.15f);
    // Just the first turn counts: the later calls were dropped and not saved up for when the wheel
    // stops.
    EXPECT_EQ(gate->ageYear, 2010);
    EXPECT_TRUE(gate->isAllowedToMove);
}

TEST_F(AgeGateTest, HoldingNextForOneSecondStepsOncePerCompletedTurn) {
    Build(2024);
    auto* next = engine().Find("Next");
    ASSERT_NE(next, nullptr);
    const auto centre = next->GetComponent<engine::ui::RectTransform>()->ScreenRect().center();
    driver.TouchDown(0, centre);
    driver.StepFor(1.0f);
    driver.TouchUp(0, centre);
    // Lets a turn still under way at release finish, and would expose a wheel that went on
    // stepping after it.
    driver.StepFor(0.5f);
    // Turns take up to a quarter of a second, so one second holds four, or five with the one begun
    // at the end. The range allows for how the frames fall.
    EXPECT_GE(gate->ageYear, 2009 + 4);
    EXPECT_LE(gate->ageYear, 2009 + 5);
}

TEST_F(AgeGateTest, OnlyTheCalendarYearCounts) {
    Build(2024, 1, 1);
    // Fourteen years and one day old, yet accepted, since 2024 - 2009 is 15.
    gate->Accept();  // born on 31 December 2009, accepted on 1 January 2024
    EXPECT_THAT(results, ElementsAre(true));
}

TEST_F(AgeGateTest, TheDebugReceiverLogsTheResult) {
    auto& debug = Object("Debug").AddComponent<pelko::AgeGate::DebugAgeData>();
    debug.AgeGateReciver(true);
    // Both values are sent, as the words are written out capitalised and not as 1 and 0.
    debug.AgeGateReciver(false);
    EXPECT_TRUE(logs.Contains("Age Gate result: True"));
    EXPECT_TRUE(logs.Contains("Age Gate result: False"));
}

}  // namespace
