// Animation events: each fires once per pass at its moment, on entry when at 0, through long
// frames and loops, and handlers hear only their own name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "support/headless_test.h"

namespace {

class AnimationEventsTest : public testing_support::HeadlessTest {
  protected:
    AnimationEventsTest() {
        auto graph = std::make_shared<engine::AnimatorController>();
        engine::AnimatorLayer layer;
        layer.defaultState = "Idle";
        // "Loop" lasts 1 s and loops on itself; "Jump" lasts 1 s and goes back to "Idle".
        layer.states = {{"Idle", 1.0f},
                        {"Loop", 1.0f, {{0.5f, "Half"}}},
                        {"Jump", 1.0f, {{0.0f, "TakeOff"}, {0.9f, "Land"}}}};
        layer.transitions = {{"", "Loop", "Loop", {}, {}},
                             {"", "Jump", "Jump", {}, {}},
                             {"Jump", "Idle", "", {}, 1.0f}};
        graph->layers.push_back(std::move(layer));
        animator = &Object("Character").AddComponent<engine::Animator>();
        animator->controller = graph;
        for (const char* name : {"Half", "TakeOff", "Land"}) {
            animator->AddEventHandler(name, [this, name] { heard.emplace_back(name); });
        }
        driver.Step();
    }
    engine::Animator* animator = nullptr;
    std::vector<std::string> heard;
};

TEST_F(AnimationEventsTest, EventsFireAtTheirMomentOncePerPass) {
    animator->SetTrigger("Jump");
    driver.Step();
    EXPECT_EQ(heard, std::vector<std::string>{"TakeOff"}) << "a start event fires on entry";
    driver.StepFor(0.8f);
    EXPECT_EQ(heard.size(), 1u) << "not before its moment";
    driver.StepFor(0.3f);
    EXPECT_EQ(heard, (std::vector<std::string>{"TakeOff", "Land"}));
    driver.StepFor(1.0f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_EQ(heard.size(), 2u) << "the state has ended; nothing fires again";
}

TEST_F(AnimationEventsTest, ALoopFiresEachTimeRoundEvenThroughLongFrames) {
    animator->SetTrigger("Loop");
    driver.Step();
    driver.StepFor(3.0f, 1.0f / 60.0f);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "Half"), 3);
    heard.clear();
    driver.Step(1, 2.0f);  // a stall: two passes go by in one frame
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "Half"), 2);
}

TEST_F(AnimationEventsTest, AnEventWithoutHandlersIsIgnoredAndHandlersMayAddHandlers) {
    int late = 0;
    animator->AddEventHandler(
        "Land", [this, &late] { animator->AddEventHandler("Land", [&late] { ++late; }); });
    animator->AddEventHandler("", {});  // an empty handler is not kept
    animator->SetTrigger("Jump");
    driver.StepFor(1.0f);
    EXPECT_EQ(late, 0) << "a handler added while firing hears the next time";
    animator->SetTrigger("Jump");
    driver.StepFor(1.0f);
    EXPECT_EQ(late, 1);
}

}  // namespace
