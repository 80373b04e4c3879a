/*
 * Keeps a queue of frame inputs, filled by the touch and key calls and emptied one per step. Step
 * takes the front one, or a blank one when nothing is scripted, stamps it with the duration,
 * screen size and acceleration, runs the hooks and then the engine. Input must therefore be
 * scripted before the step that is to see it, and pointer events added between two steps share one
 * frame in call order.
 */
#include "backends/headless/headless_driver.h"

#include "platform/services.h"

namespace headless {

HeadlessDriver::HeadlessDriver() : HeadlessDriver(Options{}) {}

HeadlessDriver::HeadlessDriver(Options options)
    : options_(options),
      engine_(options.seed),
      previousMainLoop_(platform::InstallMainLoop(&engine_.mainLoop())) {}

HeadlessDriver::~HeadlessDriver() {
    // This runs before engine_ is destroyed, so the platform does not keep a pointer to a dead
    // queue. Drivers that overlap must end in reverse order of creation.
    platform::InstallMainLoop(previousMainLoop_);
}

engine::FrameInput& HeadlessDriver::Ahead(std::size_t frames) {
    // Grows the queue just far enough: Ahead(1) on an empty queue adds two blank frames.
    while (scheduled_.size() <= frames) {
        scheduled_.emplace_back();
    }
    return scheduled_[frames];
}

void HeadlessDriver::Step(int frames) {
    Step(frames, options_.frameDuration);
}

void HeadlessDriver::Step(int frames, float frameDuration) {
    for (int i = 0; i < frames; ++i) {
        engine::FrameInput frame;
        if (!scheduled_.empty()) {
            // Taken off the queue before the hooks run, so input that a hook scripts lands in the
            // following frame.
            frame = std::move(scheduled_.front());
            scheduled_.pop_front();
        }
        frame.deltaTime = frameDuration;
        frame.screenWidth = options_.screenWidth;
        frame.screenHeight = options_.screenHeight;
        frame.acceleration = acceleration_;
        for (const auto& hook : stepHooks_) {
            hook(frameDuration);
        }
        engine_.Step(frame);
    }
}

void HeadlessDriver::StepFor(float seconds, float frameDuration) {
    const double end = engine_.clock().unscaledTimeAsDouble() + static_cast<double>(seconds);
    // Compare with a little slack so 60 frames of 1/60 s count as one second.
    while (engine_.clock().unscaledTimeAsDouble() + 1e-6 < end) {
        Step(1, frameDuration);
    }
}

void HeadlessDriver::TouchDown(int fingerId, glm::vec2 position) {
    Ahead(0).pointers.push_back({fingerId, engine::PointerAction::Down, position});
}

void HeadlessDriver::TouchMove(int fingerId, glm::vec2 position) {
    Ahead(0).pointers.push_back({fingerId, engine::PointerAction::Move, position});
}

void HeadlessDriver::TouchUp(int fingerId, glm::vec2 position) {
    Ahead(0).pointers.push_back({fingerId, engine::PointerAction::Up, position});
}

void HeadlessDriver::TouchCancel(int fingerId, glm::vec2 position) {
    Ahead(0).pointers.push_back({fingerId, engine::PointerAction::Cancel, position});
}

void HeadlessDriver::Tap(glm::vec2 position, int fingerId) {
    Ahead(0).pointers.push_back({fingerId, engine::PointerAction::Down, position});
    Ahead(1).pointers.push_back({fingerId, engine::PointerAction::Up, position});
}

void HeadlessDriver::KeyDown(std::string key) {
    Ahead(0).keys.push_back({std::move(key), true});
}

void HeadlessDriver::KeyUp(std::string key) {
    Ahead(0).keys.push_back({std::move(key), false});
}

void HeadlessDriver::PressKey(const std::string& key) {
    Ahead(0).keys.push_back({key, true});
    Ahead(1).keys.push_back({key, false});
}

void HeadlessDriver::SetScreenSize(int width, int height) {
    options_.screenWidth = width;
    options_.screenHeight = height;
}

}  // namespace headless
