// The desktop window: SDL2 with an OpenGL ES 3.0 context, high-DPI aware, vsync'd. Turns
// SDL's events into the engine's frame input: the mouse as finger 0, touches as fingers,
// Escape and the Android back key as the back key, the accelerometer (in g) where there is
// one, minimising or hiding as the app's pause and restoring as its resume. The app sees only
// its portrait play area (PortraitPlayArea): the frame's screen is the play area, touches are
// measured from its corner, and a finger that goes down outside it goes nowhere.
#pragma once

#include <set>
#include <string>

#include "backends/sdl/play_area.h"
#include "engine/frame_input.h"

struct SDL_Window;

namespace desktop {

struct WindowOptions {
    std::string title = "Pelko Playroom";
    int width = 540;  // logical pixels
    int height = 960;
    bool hidden = false;
};

class SdlWindow {
  public:
    explicit SdlWindow(const WindowOptions& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    [[nodiscard]] bool open() const { return context_ != nullptr; }
    // Gathers the events since the last call into `frame`; false once the window is closed.
    bool PollEvents(engine::FrameInput& frame);
    void Present();
    // Minimises the window; the next frame reports the pause even where the window system
    // does not say it minimised.
    void Minimize();
    // The drawable size in pixels (larger than the logical size on high-DPI screens).
    void DrawableSize(int& width, int& height) const;
    // The play area of the current drawable.
    [[nodiscard]] PlayArea playArea() const;
    // Dots per inch of drawable pixels; 160 when the display does not say.
    [[nodiscard]] float Dpi() const;

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool paused_ = false;
    bool minimiseRequested_ = false;
    bool mouseDown_ = false;
    // The mouse's two-finger gestures: right-drag turns and pinches about the press point, the
    // wheel pinches about the pointer.
    static constexpr int kGestureFingerA = 2000;
    static constexpr int kGestureFingerB = 2001;
    static constexpr float kWheelStartRadius = 80.0f;
    static constexpr float kWheelStep = 12.0f;  // pixels of spread per wheel step
    bool turnDown_ = false;
    glm::vec2 turnCentre_{0.0f};
    struct WheelPinch {
        bool active = false;
        glm::vec2 centre{0.0f};
        float radius = 0.0f;
        float pending = 0.0f;
        int idleFrames = 0;
    } wheel_;
    std::set<int> fingersDown_;      // fingers that went down inside the play area
    void* accelerometer_ = nullptr;  // SDL_Sensor*, when the device has one
};

}  // namespace desktop
