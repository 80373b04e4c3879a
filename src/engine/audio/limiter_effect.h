// A peak limiter: no sample leaves louder than `ceiling`. The envelope follows peaks at once
// and lets go over `releaseSeconds`, so loud passages are turned down smoothly instead of
// being clipped.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_effect.h"

namespace engine {

class LimiterEffect final : public AudioEffect {
  public:
    explicit LimiterEffect(float ceiling = 1.0f, float releaseSeconds = 0.08f)
        : ceiling_(ceiling), releaseSeconds_(releaseSeconds) {}

    void Prepare(int sampleRate, int channels) override {
        channels_ = std::max(channels, 1);
        release_ = std::exp(-1.0f / (releaseSeconds_ * static_cast<float>(sampleRate)));
    }
    void Process(std::span<float> interleaved) override {
        const auto channels = static_cast<std::size_t>(channels_);
        for (std::size_t frame = 0; frame + channels <= interleaved.size(); frame += channels) {
            float peak = 0.0f;
            for (std::size_t c = 0; c < channels; ++c) {
                peak = std::max(peak, std::fabs(interleaved[frame + c]));
            }
            envelope_ = std::max(peak, envelope_ * release_);
            if (envelope_ > ceiling_) {
                const float gain = ceiling_ / envelope_;
                for (std::size_t c = 0; c < channels; ++c) {
                    interleaved[frame + c] *= gain;
                }
            }
        }
    }
    void Reset() override { envelope_ = 0.0f; }

  private:
    float ceiling_;
    float releaseSeconds_;
    float release_ = 0.0f;
    float envelope_ = 0.0f;
    int channels_ = 1;
};

}  // namespace engine
