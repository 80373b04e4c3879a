// The talking output's mixer group: a mono chain of the cartoon pitch shift, a gain exposed
// as "TalkVolume" (decibels) and a limiter, so that turning the voice up cannot clip.
#pragma once

#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/pitch_shift_effect.h"

namespace engine {

inline constexpr const char* kTalkVolumeParameter = "TalkVolume";

AudioMixerGroup& CreateVoiceChangerGroup(AudioMixer& mixer, std::string name = "Talking",
                                         PitchShiftSettings pitch = {});

}  // namespace engine
