// A pitch shift for voices (SoundTouch): the pitch moves by `semitones` while the tempo stays,
// and formants move with the pitch, which gives the cartoon voice. Streams on the audio
// thread; its output lags its input by the stretcher's latency, which the group's tail plays
// out after the source stops.
#pragma once

#include <memory>

#include "engine/audio/audio_effect.h"

namespace soundtouch {
class SoundTouch;
}

namespace engine {

struct PitchShiftSettings {
    float semitones = 7.0f;
    // SoundTouch's values for speech.
    int sequenceMs = 40;
    int seekWindowMs = 15;
    int overlapMs = 8;
    bool antiAliasFilter = true;
};

class PitchShiftEffect final : public AudioEffect {
  public:
    explicit PitchShiftEffect(PitchShiftSettings settings = {});
    ~PitchShiftEffect() override;

    void Prepare(int sampleRate, int channels) override;
    void Process(std::span<float> interleaved) override;
    void Reset() override;
    // "semitones"
    bool SetParameter(std::string_view name, float value) override;

  private:
    void Configure();

    PitchShiftSettings settings_;
    std::unique_ptr<soundtouch::SoundTouch> stretcher_;
    int sampleRate_ = 44100;
    int channels_ = 1;
};

}  // namespace engine
