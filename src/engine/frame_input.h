// What a backend hands the engine for one frame: plain data, in arrival order.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class PointerAction { Down, Move, Up, Cancel };

// One raw finger event. Positions are pixels from the bottom-left corner of the screen.
struct PointerEvent {
    int fingerId = 0;
    PointerAction action = PointerAction::Down;
    glm::vec2 position{0.0f};
    // A finger made up from the mouse for a two-finger gesture: it never presses a button.
    bool emulated = false;
};

// Key names follow the desktop's names: "Escape", "Return", "Space", "A", "Left", ...
struct KeyEvent {
    std::string key;
    bool down = true;
};

struct FrameInput {
    // Real seconds since the previous frame.
    float deltaTime = 1.0f / 60.0f;
    int screenWidth = 1080;
    int screenHeight = 1920;
    std::vector<PointerEvent> pointers;
    std::vector<KeyEvent> keys;
    // Acceleration in g; zero on devices without an accelerometer.
    glm::vec3 acceleration{0.0f};
    // Set on the frame the app goes to the background (true) or returns (false).
    std::optional<bool> pause;
};

}  // namespace engine
