// Drives an engine frame by frame on a virtual clock: each step runs one frame of a chosen
// duration with the input scripted for it. Deterministic: the same script and seed give the
// same run.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace headless {

class HeadlessDriver {
  public:
    struct Options {
        std::uint64_t seed = 1;
        int screenWidth = 1080;
        int screenHeight = 1920;
        float frameDuration = 1.0f / 60.0f;
    };

    // The engine's main loop is the platform's while the driver lives.
    HeadlessDriver();
    explicit HeadlessDriver(Options options);
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    [[nodiscard]] engine::Engine& engine() { return engine_; }

    // Runs `frames` frames of the default or the given duration.
    void Step(int frames = 1);
    void Step(int frames, float frameDuration);
    // Runs frames of `frameDuration` until at least `seconds` of real time have passed.
    void StepFor(float seconds, float frameDuration);
    void StepFor(float seconds) { StepFor(seconds, options_.frameDuration); }

    // Input delivered with the next frame. Positions are pixels from the bottom-left corner.
    void TouchDown(int fingerId, glm::vec2 position);
    void TouchMove(int fingerId, glm::vec2 position);
    void TouchUp(int fingerId, glm::vec2 position);
    void TouchCancel(int fingerId, glm::vec2 position);
    // Down in the next frame, up in the one after.
    void Tap(glm::vec2 position, int fingerId = 0);
    void KeyDown(std::string key);
    void KeyUp(std::string key);
    // Down in the next frame, up in the one after.
    void PressKey(const std::string& key);
    void PressBack() { PressKey(std::string(engine::kBackKey)); }
    void SetAcceleration(glm::vec3 acceleration) { acceleration_ = acceleration; }
    void SetScreenSize(int width, int height);
    // Runs `hook` with each frame's duration before the frame: the headless microphone and
    // audio output advance here, in step with the virtual clock.
    void OnStep(std::function<void(float)> hook) { stepHooks_.push_back(std::move(hook)); }

    // The app goes to the background (the next frame delivers it) or comes back.
    void Pause() { Ahead(0).pause = true; }
    void Resume() { Ahead(0).pause = false; }

  private:
    engine::FrameInput& Ahead(std::size_t frames);

    Options options_;
    engine::Engine engine_;
    std::deque<engine::FrameInput> scheduled_;  // [0] is the next frame
    glm::vec3 acceleration_{0.0f};
    std::vector<std::function<void(float)>> stepHooks_;
    engine::MainLoopQueue* previousMainLoop_ = nullptr;
};

}  // namespace headless
