/*
 * Feeds hand-made frames of pointer and key events to Input and reads back the touches and keys
 * derived from them. Input keeps state between BeginFrame calls, so the order of the frames is
 * part of each test. An empty frame is a real step too: it turns a new touch stationary, drops an
 * ended one and clears a key's one-frame down state.
 */
#include "engine/input.h"

#include <gtest/gtest.h>

namespace {

using engine::FrameInput;
using engine::Input;
using engine::PointerAction;
using engine::TouchPhase;

FrameInput Frame(std::vector<engine::PointerEvent> pointers,
                 std::vector<engine::KeyEvent> keys = {}) {
    FrameInput frame;
    frame.pointers = std::move(pointers);
    frame.keys = std::move(keys);
    return frame;
}

TEST(InputTest, TouchPhasesFollowTheFingerFrameByFrame) {
    Input input;
    struct Step {
        std::vector<engine::PointerEvent> events;
        int count;
        TouchPhase phase;
        float x;
    };
    // Finger 3 lands at x = 10, rests, moves to 15 and lifts at 16. The lift is still reported as
    // a touch, at its own position, for one frame. The last row expects no touch, so its phase and
    // x are fillers that the loop skips.
    const std::vector<Step> steps = {
        {{{3, PointerAction::Down, {10, 20}}}, 1, TouchPhase::Began, 10},
        {{}, 1, TouchPhase::Stationary, 10},
        {{{3, PointerAction::Move, {15, 20}}}, 1, TouchPhase::Moved, 15},
        {{{3, PointerAction::Up, {16, 20}}}, 1, TouchPhase::Ended, 16},
        {{}, 0, TouchPhase::Began, 0},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        input.BeginFrame(Frame(steps[i].events));
        ASSERT_EQ(input.touchCount(), steps[i].count) << "frame " << i;
        if (steps[i].count > 0) {
            EXPECT_EQ(input.GetTouch(0).phase, steps[i].phase) << "frame " << i;
            EXPECT_EQ(input.GetTouch(0).position.x, steps[i].x) << "frame " << i;
            EXPECT_EQ(input.GetTouch(0).fingerId, 3);
        }
    }
}

TEST(InputTest, AQuickTapWithinOneFrameStillBeginsAndEnds) {
    Input input;
    // Both events fall in one frame, but a touch has one phase per frame, so the end is held back
    // until the next BeginFrame.
    input.BeginFrame(Frame({{0, PointerAction::Down, {5, 5}}, {0, PointerAction::Up, {5, 5}}}));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    input.BeginFrame(Frame({}));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    input.BeginFrame(Frame({}));
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(InputTest, FingersKeepTheirOrderAndCancelIsReported) {
    Input input;
    input.BeginFrame(Frame({{1, PointerAction::Down, {1, 1}}, {2, PointerAction::Down, {2, 2}}}));
    // Finger 2's event comes first here, yet finger 1 keeps index 0 because it went down first.
    // Finger 2 moves from (2, 2) to (3, 4), a delta of (1, 2).
    input.BeginFrame(Frame({{2, PointerAction::Move, {3, 4}}, {1, PointerAction::Cancel, {1, 1}}}));
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(1).deltaPosition, glm::vec2(1, 2));
    EXPECT_EQ(input.GetTouch(7).fingerId, 0) << "an index past the end gives a neutral touch";
}

TEST(InputTest, KeysGoDownHeldAndUp) {
    Input input;
    input.BeginFrame(Frame({}, {{"Escape", true}}));
    EXPECT_TRUE(input.BackKeyDown());
    EXPECT_TRUE(input.GetKey("Escape"));
    // Without a new event the key stays held, but it no longer counts as just pressed.
    input.BeginFrame(Frame({}));
    EXPECT_FALSE(input.BackKeyDown());
    EXPECT_TRUE(input.GetKey("Escape"));
    input.BeginFrame(Frame({}, {{"Escape", false}}));
    EXPECT_TRUE(input.GetKeyUp("Escape"));
    EXPECT_FALSE(input.GetKey("Escape"));
}

}  // namespace
