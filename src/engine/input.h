// The input state of the current frame: touches with their phases, keys, accelerometer and
// screen size. Built by the engine from the frame's raw events, so every backend gets the
// same phase rules.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/frame_input.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    // Movement since the previous frame.
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
    // Made up from the mouse for a gesture; the interface ignores it.
    bool emulated = false;
};

inline constexpr std::string_view kBackKey = "Escape";

class Input {
  public:
    // Applies one frame of raw events. A finger that goes down and up within one frame
    // shows as Began in this frame and Ended in the next, so a quick tap is never lost.
    void BeginFrame(const FrameInput& frame);

    [[nodiscard]] int touchCount() const { return static_cast<int>(touches_.size()); }
    // Touches in the order their fingers went down. Out-of-range indices give a neutral touch.
    [[nodiscard]] const Touch& GetTouch(int index) const;
    [[nodiscard]] std::span<const Touch> touches() const { return touches_; }

    [[nodiscard]] bool GetKeyDown(std::string_view key) const;
    [[nodiscard]] bool GetKey(std::string_view key) const;
    [[nodiscard]] bool GetKeyUp(std::string_view key) const;
    // The back key (Escape on the desktop, the back button on Android) went down this frame.
    [[nodiscard]] bool BackKeyDown() const { return GetKeyDown(kBackKey); }

    [[nodiscard]] glm::vec3 acceleration() const { return acceleration_; }
    [[nodiscard]] int screenWidth() const { return screenWidth_; }
    [[nodiscard]] int screenHeight() const { return screenHeight_; }

  private:
    struct Finger {
        Touch touch;
        glm::vec2 previousPosition{0.0f};
        bool beganThisFrame = false;
        // Lifted in the frame it began: report Ended (or Canceled) next frame.
        std::optional<TouchPhase> pendingEnd;
    };
    Finger* FindFinger(int fingerId);

    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    std::unordered_set<std::string> held_;
    std::unordered_set<std::string> downThisFrame_;
    std::unordered_set<std::string> upThisFrame_;
    glm::vec3 acceleration_{0.0f};
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
};

}  // namespace engine
