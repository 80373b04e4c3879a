// The frame clock: game time since start (slowed by the time scale, stopped at 0), the
// previous frame's duration, and the unscaled real time the backend reports.
#pragma once

#include <cstdint>

namespace engine {

class FrameClock {
  public:
    // Game time at the start of the current frame, in seconds.
    [[nodiscard]] float time() const { return static_cast<float>(time_); }
    [[nodiscard]] double timeAsDouble() const { return time_; }
    // Duration of the previous frame in game seconds (scaled).
    [[nodiscard]] float deltaTime() const { return deltaTime_; }
    [[nodiscard]] float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    [[nodiscard]] double unscaledTimeAsDouble() const { return unscaledTime_; }
    [[nodiscard]] float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    [[nodiscard]] float timeScale() const { return timeScale_; }
    // Number of frames started so far; the first frame is 1.
    [[nodiscard]] std::uint64_t frameCount() const { return frameCount_; }

    // Negative scales are taken as 0: time cannot run backwards.
    void SetTimeScale(float scale);

    // Starts a new frame that follows one of `unscaledDelta` real seconds.
    void Advance(float unscaledDelta);

  private:
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    std::uint64_t frameCount_ = 0;
};

}  // namespace engine
