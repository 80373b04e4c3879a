// Two-finger gestures with a mouse: the window turns right-drags and the wheel into two
// mirrored fingers, and the interface never lets those fingers press a button.
#include <SDL.h>
#include <gmock/gmock.h>
#include <stdlib.h>

#include "backends/sdl/sdl_window.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "support/headless_test.h"

namespace {

using engine::PointerAction;

class MouseGesturesTest : public testing_support::HeadlessTest {
  protected:
    // Set before a test creates its window, so that SDL needs no display.
    MouseGesturesTest() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
    ~MouseGesturesTest() override { unsetenv("SDL_VIDEODRIVER"); }

    // SDL_Event is a union, so only the member that belongs to the type is filled in. Positions
    // are in window rows, counted from the top.
    static void Push(Uint32 type, Uint8 button, int x, int y, float wheel = 0.0f) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
        } else if (type == SDL_MOUSEWHEEL) {
            // Both the exact and the whole-number wheel values are set, as SDL does for a real
            // wheel.
            event.wheel.preciseY = wheel;
            event.wheel.y = static_cast<Sint32>(wheel);
            event.wheel.mouseX = x;
            event.wheel.mouseY = y;
        } else {
            event.button.button = button;
            event.button.x = x;
            event.button.y = y;
        }
        SDL_PushEvent(&event);
    }
};

TEST_F(MouseGesturesTest, RightDragAndWheelMakeTwoMirroredFingers) {
    desktop::SdlWindow window({"test", 540, 960, true});
    ASSERT_TRUE(window.open());
    engine::FrameInput frame;
    // Takes away the events that opening the window caused, so the counts below come from the
    // pushed ones only.
    window.PollEvents(frame);
    frame = {};
    Push(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 270, 460);  // 500 rows from the bottom
    Push(SDL_MOUSEMOTION, 0, 330, 420);
    window.PollEvents(frame);
    // Two fingers going down and the same two moving: one press and one motion give four events.
    ASSERT_EQ(frame.pointers.size(), 4u);
    for (const engine::PointerEvent& pointer : frame.pointers) {
        EXPECT_TRUE(pointer.emulated);
    }
    EXPECT_EQ(frame.pointers[0].action, PointerAction::Down);
    // Rows are turned to count from the bottom: 960 - 460 = 500.
    EXPECT_EQ(frame.pointers[0].position, glm::vec2(270.0f, 500.0f));
    EXPECT_EQ(frame.pointers[1].position, glm::vec2(270.0f, 500.0f));
    EXPECT_EQ(frame.pointers[2].position, glm::vec2(330.0f, 540.0f));
    // The second finger mirrors the first about the press at (270, 500): 2 * 270 - 330 = 210 and 2
    // * 500 - 540 = 460.
    EXPECT_EQ(frame.pointers[3].position, glm::vec2(210.0f, 460.0f)) << "mirrored about the press";
    frame = {};
    Push(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 330, 420);
    window.PollEvents(frame);
    ASSERT_EQ(frame.pointers.size(), 2u);
    EXPECT_EQ(frame.pointers[0].action, PointerAction::Up);

    // The wheel: the fingers go down about the pointer, spread a frame later, lift when still.
    frame = {};
    Push(SDL_MOUSEWHEEL, 0, 270, 460, 1.0f);
    window.PollEvents(frame);
    ASSERT_EQ(frame.pointers.size(), 2u);
    EXPECT_EQ(frame.pointers[0].action, PointerAction::Down);
    // The distance between the fingers at the start, to compare with the next frame.
    const float start = frame.pointers[0].position.x - frame.pointers[1].position.x;
    frame = {};
    // No new event is pushed: the spread comes from the window's own follow-up to the wheel.
    window.PollEvents(frame);
    ASSERT_EQ(frame.pointers.size(), 2u);
    EXPECT_EQ(frame.pointers[0].action, PointerAction::Move);
    EXPECT_GT(frame.pointers[0].position.x - frame.pointers[1].position.x, start);
    // The midpoint stays at the pointer while the fingers part.
    EXPECT_EQ((frame.pointers[0].position + frame.pointers[1].position) * 0.5f,
              glm::vec2(270.0f, 500.0f));
    bool lifted = false;
    // The number of still frames before the lift is left open, up to 20.
    for (int i = 0; i < 20 && !lifted; ++i) {
        frame = {};
        window.PollEvents(frame);
        lifted = !frame.pointers.empty() && frame.pointers[0].action == PointerAction::Up;
    }
    EXPECT_TRUE(lifted);
}

// Sends the same press and release twice, first emulated and then real, so the second round proves
// that the button does react at that place.
TEST_F(MouseGesturesTest, EmulatedFingersNeverPressAButton) {
    auto& canvas = Object("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    canvas.AddComponent<engine::ui::EventSystem>();
    auto& rect = engine().CreateObject("Button", &canvas).AddComponent<engine::ui::RectTransform>();
    // Fills the canvas, so the point used below lies on the button.
    rect.Stretch();
    rect.gameObject().AddComponent<engine::ui::Image>();
    int clicks = 0;
    rect.gameObject().AddComponent<engine::ui::Button>().onClick.push_back([&] { ++clicks; });
    for (bool emulated : {true, false}) {
        for (PointerAction action : {PointerAction::Down, PointerAction::Up}) {
            engine::FrameInput frame;
            frame.pointers.push_back({7, action, {500.0f, 900.0f}, emulated});
            engine().Step(frame);
        }
        engine().Step(engine::FrameInput{});
        // The counter is not reset between rounds: it must stay 0 after the emulated one and reach
        // 1 after the real one.
        EXPECT_EQ(clicks, emulated ? 0 : 1) << (emulated ? "emulated" : "real");
    }
}

}  // namespace
