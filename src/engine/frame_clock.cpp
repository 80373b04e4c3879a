/*
 * Advance adds one frame's duration to a real and a scaled running total, taking a NaN, infinite
 * or negative delta as 0.
 */
#include "engine/frame_clock.h"

#include <cmath>

namespace engine {

void FrameClock::SetTimeScale(float scale) {
    // NaN and infinity become 0 too; either would otherwise spoil time_ for good.
    timeScale_ = (std::isfinite(scale) && scale > 0.0f) ? scale : 0.0f;
}

void FrameClock::Advance(float unscaledDelta) {
    if (!std::isfinite(unscaledDelta) || unscaledDelta < 0.0f) {
        unscaledDelta = 0.0f;
    }
    unscaledDeltaTime_ = unscaledDelta;
    deltaTime_ = unscaledDelta * timeScale_;
    unscaledTime_ += static_cast<double>(unscaledDelta);
    time_ += static_cast<double>(deltaTime_);
    ++frameCount_;
}

}  // namespace engine
