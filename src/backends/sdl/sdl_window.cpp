/*
 * Opens an SDL window with an OpenGL ES 3.0 context and, once per call of PollEvents, turns SDL's
 * event queue into the engine's frame input. Construction stops when video start-up, the window or
 * the context fails, leaving context_ null for open() to report. PollEvents measures the play area
 * afresh and sends mouse, touch and emulated two-finger input through one lambda that filters by
 * that area and shifts to its corner. The pressed fingers, mouse flags and wheel state outlive a
 * call, so a press in one frame can be moved or lifted in a later one.
 */
#include "backends/sdl/sdl_window.h"

#include <SDL.h>

#include "engine/input.h"
#include "engine/log.h"

namespace desktop {

SdlWindow::SdlWindow(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::log::Error(std::string("No window: ") + SDL_GetError());
        return;
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The Android back button then arrives as an SDLK_AC_BACK key event, which PollEvents handles,
    // instead of leaving the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) {
        flags |= SDL_WINDOW_HIDDEN;
    }
    // 4x multisampling where the driver offers it; without, a plain window.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (window_ == nullptr) {
        // Attributes stay set until changed: without clearing both, the second try would ask for
        // the same multisampled window again.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    }
    if (window_ == nullptr) {
        engine::log::Error(std::string("No window: ") + SDL_GetError());
        return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        // The pixel format is fixed when a window is created, so trying a context without
        // multisampling needs a new window.
        SDL_DestroyWindow(window_);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
        context_ = window_ != nullptr ? SDL_GL_CreateContext(window_) : nullptr;
    }
    // Also reached when the second window could not be made. If there is a window without a
    // context, the destructor still destroys it.
    if (context_ == nullptr) {
        engine::log::Error(std::string("No OpenGL ES 3.0 context: ") + SDL_GetError());
        return;
    }
    // Acts on the current context, which SDL_GL_CreateContext has just set. A refusal is only
    // logged; the window stays usable.
    if (SDL_GL_SetSwapInterval(1) != 0) {
        engine::log::Warning("No vsync; frames are paced by the main loop");
    }
    int samples = 0;
    // Asks for the sample count actually in use, which can differ from the 4 requested above.
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
    engine::log::Info(std::string("Window on the ") + SDL_GetCurrentVideoDriver() +
                      " video driver, " + std::to_string(samples) + "x multisampling");
    // Motion input is optional: without a sensor subsystem or an accelerometer the pointer stays
    // null and PollEvents skips the reading. The first accelerometer found is used.
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
        for (int i = 0; i < SDL_NumSensors(); ++i) {
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
                accelerometer_ = SDL_SensorOpen(i);
                break;
            }
        }
    }
}

// Runs after an early return from the constructor too, hence the null checks. The context goes
// before its window, and both before the video subsystem that owns them.
SdlWindow::~SdlWindow() {
    if (accelerometer_ != nullptr) {
        SDL_SensorClose(static_cast<SDL_Sensor*>(accelerometer_));
    }
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

// Worked out from the current drawable on each call, so a resized window needs no cached area to
// be refreshed.
PlayArea SdlWindow::playArea() const {
    int width = 0, height = 0;
    DrawableSize(width, height);
    return PortraitPlayArea(width, height);
}

// Scales the display's vertical DPI by drawable over logical height: 96 DPI with 1920 pixels over
// 960 logical units gives 192. A logical height of 0 leaves the DPI unscaled.
float SdlWindow::Dpi() const {
    float vertical = 0.0f;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), nullptr, nullptr, &vertical) != 0 ||
        vertical <= 0.0f) {
        return 160.0f;
    }
    int width = 0, height = 0, logicalWidth = 0, logicalHeight = 0;
    DrawableSize(width, height);
    SDL_GetWindowSize(window_, &logicalWidth, &logicalHeight);
    return logicalHeight > 0
               ? vertical * static_cast<float>(height) / static_cast<float>(logicalHeight)
               : vertical;
}

// Overwrites the frame's screen size but appends to its pointers and keys, so entries already
// there remain. The order is wheel gesture, requested minimise, event queue, accelerometer;
// frame.pause is touched just where a pause or resume is reported.
bool SdlWindow::PollEvents(engine::FrameInput& frame) {
    int width = 0, height = 0, logicalWidth = 0, logicalHeight = 0;
    DrawableSize(width, height);
    SDL_GetWindowSize(window_, &logicalWidth, &logicalHeight);
    // Mouse positions come in logical units, the drawable in pixels: 1080 pixels over 540 units
    // gives a factor of 2. A zero logical size falls back to 1 rather than dividing by zero.
    const float scaleX =
        logicalWidth > 0 ? static_cast<float>(width) / static_cast<float>(logicalWidth) : 1.0f;
    const float scaleY =
        logicalHeight > 0 ? static_cast<float>(height) / static_cast<float>(logicalHeight) : 1.0f;
    const PlayArea area = PortraitPlayArea(width, height);
    frame.screenWidth = area.width;
    frame.screenHeight = area.height;
    // Pixels from the bottom-left corner of the drawable.
    auto fromMouse = [&](int x, int y) {
        // SDL counts y downwards from the top, so it is flipped: with height 1920 and scaleY 2, a
        // click at y 100 becomes 1920 - 200 = 1720.
        return glm::vec2(static_cast<float>(x) * scaleX,
                         static_cast<float>(height) - static_cast<float>(y) * scaleY);
    };
    auto fromTouch = [&](float x, float y) {
        // SDL gives touches as fractions of the window, so they multiply the pixel size directly:
        // y 0.25 of 1920 becomes 0.75 * 1920 = 1440.
        return glm::vec2(x * static_cast<float>(width), (1.0f - y) * static_cast<float>(height));
    };
    // A finger's event for the app: from the play area's corner; one that goes down outside
    // the play area is dropped, with its moves and its lifting.
    auto pointer = [&](int finger, engine::PointerAction action, glm::vec2 drawable,
                       bool emulated = false) {
        // The play area is tested on Down alone. A finger accepted there is followed wherever it
        // goes, so the app also gets its Up when it lifts outside. The result tells the caller
        // whether the event was passed on.
        if (action == engine::PointerAction::Down) {
            if (!area.Contains(drawable.x, drawable.y)) {
                return false;
            }
            fingersDown_.insert(finger);
        } else if (!fingersDown_.contains(finger)) {
            return false;
        } else if (action == engine::PointerAction::Up || action == engine::PointerAction::Cancel) {
            // The finger leaves the set, but its lift is still pushed below; a later move is
            // refused until the next Down.
            fingersDown_.erase(finger);
        }
        frame.pointers.push_back(
            {finger, action,
             drawable - glm::vec2(static_cast<float>(area.x), static_cast<float>(area.y)),
             emulated});
        return true;
    };
    // Two-finger gestures with a mouse: two fingers mirrored about a centre.
    auto pair = [&](engine::PointerAction action, glm::vec2 centre, glm::vec2 offset) {
        // Both points are tested before either is sent, or the app could be left with one finger.
        // A centre 50 pixels inside the left edge with radius 80 puts one finger 30 pixels
        // outside, so neither goes down.
        if (action == engine::PointerAction::Down &&
            (!area.Contains((centre + offset).x, (centre + offset).y) ||
             !area.Contains((centre - offset).x, (centre - offset).y))) {
            return false;  // both fingers or none
        }
        const bool a = pointer(kGestureFingerA, action, centre + offset, true);
        const bool b = pointer(kGestureFingerB, action, centre - offset, true);
        return a && b;
    };
    // The wheel's pinch spreads its fingers a frame after they went down, and lifts them once
    // the wheel has been still for a few frames.
    if (wheel_.active) {
        // Applied before the queue is read: spread gathered from this call's wheel events waits
        // for the next call, which keeps Down and the first Move in separate frames.
        if (wheel_.pending != 0.0f) {
            // From a radius of 80, one step forward gives 92, while seven steps back give 80 - 84
            // = -4, held at 4 so the two fingers never meet or swap sides.
            wheel_.radius = std::max(4.0f, wheel_.radius + wheel_.pending);
            wheel_.pending = 0.0f;
            wheel_.idleFrames = 0;
            pair(engine::PointerAction::Move, wheel_.centre, {wheel_.radius, 0.0f});
        } else if (++wheel_.idleFrames > 8) {
            // The count rises before the test, so eight still frames pass and the ninth lifts both
            // fingers at their last radius.
            pair(engine::PointerAction::Up, wheel_.centre, {wheel_.radius, 0.0f});
            wheel_.active = false;
        }
    }
    bool running = true;
    // Handled before the queue, so a restore event already waiting can still turn the pause into a
    // resume. Setting paused_ keeps the window's own minimise event from reporting the pause
    // again.
    if (minimiseRequested_) {
        minimiseRequested_ = false;
        if (!paused_) {
            paused_ = true;
            frame.pause = true;
        }
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                // The loop goes on emptying the queue, so the events behind the quit still reach
                // this frame.
                running = false;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                    event.window.event == SDL_WINDOWEVENT_HIDDEN) {
                    // One action can bring both a minimised and a hidden event; paused_ lets the
                    // first report the pause.
                    if (!paused_) {
                        paused_ = true;
                        frame.pause = true;
                    }
                } else if (event.window.event == SDL_WINDOWEVENT_RESTORED ||
                           event.window.event == SDL_WINDOWEVENT_SHOWN) {
                    if (paused_) {
                        paused_ = false;
                        frame.pause = false;
                    }
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                paused_ = true;
                frame.pause = true;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                paused_ = false;
                frame.pause = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT) {
                    // Holds whether the press was accepted: after one outside the play area, the
                    // motion and release that follow are ignored.
                    mouseDown_ = pointer(0, engine::PointerAction::Down,
                                         fromMouse(event.button.x, event.button.y));
                } else if (event.button.button == SDL_BUTTON_RIGHT && !turnDown_ &&
                           !wheel_.active) {
                    // Both fingers start on the press point. Dragging 30 pixels right puts one 30
                    // pixels right and its mirror 30 pixels left, 60 apart. An active wheel pinch
                    // blocks this because it uses the same two finger ids.
                    turnCentre_ = fromMouse(event.button.x, event.button.y);
                    turnDown_ = pair(engine::PointerAction::Down, turnCentre_, {0.0f, 0.0f});
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_) {
                    pointer(0, engine::PointerAction::Move,
                            fromMouse(event.motion.x, event.motion.y));
                }
                if (turnDown_) {
                    pair(engine::PointerAction::Move, turnCentre_,
                         fromMouse(event.motion.x, event.motion.y) - turnCentre_);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    pointer(0, engine::PointerAction::Up,
                            fromMouse(event.button.x, event.button.y));
                } else if (event.button.button == SDL_BUTTON_RIGHT && turnDown_) {
                    turnDown_ = false;
                    pair(engine::PointerAction::Up, turnCentre_,
                         fromMouse(event.button.x, event.button.y) - turnCentre_);
                }
                break;
            case SDL_MOUSEWHEEL: {
                const float steps = event.wheel.preciseY;
                // A right-drag already holds the two gesture fingers, so wheel steps are dropped
                // while it lasts.
                if (turnDown_ || steps == 0.0f) {
                    break;
                }
                if (!wheel_.active) {
                    wheel_.centre = fromMouse(event.wheel.mouseX, event.wheel.mouseY);
                    wheel_.radius = kWheelStartRadius;
                    wheel_.idleFrames = 0;
                    // Stays false when either finger would fall outside the play area, and the
                    // step is then dropped.
                    wheel_.active =
                        pair(engine::PointerAction::Down, wheel_.centre, {wheel_.radius, 0.0f});
                }
                if (wheel_.active) {
                    // Steps within one call add up and are applied as a single Move by the next
                    // call.
                    wheel_.pending += steps * kWheelStep;
                }
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Touch ids become 1 plus the remainder by 1000: SDL's 5 becomes 6. Non-negative
                // ids thus land in 1 to 1000, clear of the mouse's 0 and the gesture ids 2000 and
                // 2001.
                const auto action = event.type == SDL_FINGERDOWN ? engine::PointerAction::Down
                                    : event.type == SDL_FINGERUP ? engine::PointerAction::Up
                                                                 : engine::PointerAction::Move;
                // Fingers after the mouse's 0.
                pointer(1 + static_cast<int>(event.tfinger.fingerId % 1000), action,
                        fromTouch(event.tfinger.x, event.tfinger.y));
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Auto-repeat is left out, so a held key gives one press and one release.
                if (event.key.repeat != 0) {
                    break;
                }
                const SDL_Keycode code = event.key.keysym.sym;
                // The back key gets the engine's own name for it; other keys go by SDL's key name.
                const std::string name = code == SDLK_AC_BACK ? std::string(engine::kBackKey)
                                                              : std::string(SDL_GetKeyName(code));
                frame.keys.push_back({name, event.type == SDL_KEYDOWN});
                break;
            }
            default:
                break;
        }
    }
    // Read after the queue because polling also updates the sensors. SDL reports metres per second
    // squared, so dividing by standard gravity turns 9.80665 into 1 g. A failed read leaves the
    // frame's value alone.
    if (accelerometer_ != nullptr) {
        float data[3] = {0.0f, 0.0f, 0.0f};
        if (SDL_SensorGetData(static_cast<SDL_Sensor*>(accelerometer_), data, 3) == 0) {
            frame.acceleration = glm::vec3(data[0], data[1], data[2]) / SDL_STANDARD_GRAVITY;
        }
    }
    return running;
}

void SdlWindow::Minimize() {
    if (window_ != nullptr) {
        SDL_MinimizeWindow(window_);
        // Kept for the next PollEvents, since there is no frame here to write the pause into.
        minimiseRequested_ = true;
    }
}

void SdlWindow::Present() {
    // With a swap interval of 1 this waits for the display's refresh, which is what paces the
    // frames.
    SDL_GL_SwapWindow(window_);
}

}  // namespace desktop
