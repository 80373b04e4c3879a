// Gain in decibels ("gainDb").
#pragma once

#include <cmath>

#include "engine/audio/audio_effect.h"

namespace engine {

// Multiplies every sample by a factor worked out only when the gain changes, so Process needs no
// power function. The factor is 10 to the power gainDb / 20: 0 dB gives 1 and -20 dB gives 0.1.
class GainEffect final : public AudioEffect {
  public:
    explicit GainEffect(float gainDb = 0.0f) { SetGainDb(gainDb); }

    void Process(std::span<float> interleaved) override {
        for (float& sample : interleaved) {
            sample *= linear_;
        }
    }
    bool SetParameter(std::string_view name, float value) override {
        if (name != "gainDb") {
            return false;
        }
        SetGainDb(value);
        return true;
    }
    void SetGainDb(float gainDb) { linear_ = std::pow(10.0f, gainDb / 20.0f); }
    [[nodiscard]] float linear() const { return linear_; }

  private:
    float linear_ = 1.0f;
};

}  // namespace engine
