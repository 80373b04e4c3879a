#include "engine/audio/voice_changer.h"

#include "engine/audio/gain_effect.h"
#include "engine/audio/limiter_effect.h"

namespace engine {

AudioMixerGroup& CreateVoiceChangerGroup(AudioMixer& mixer, std::string name,
                                         PitchShiftSettings pitch) {
    AudioMixerGroup& group = mixer.CreateGroup(std::move(name), 1);
    group.AddEffect(std::make_unique<PitchShiftEffect>(pitch));
    group.AddEffect(std::make_unique<GainEffect>(0.0f));
    group.AddEffect(std::make_unique<LimiterEffect>(1.0f));
    group.Expose(kTalkVolumeParameter, 1, "gainDb");
    // The stretcher holds back about 50 ms; a longer tail lets all of it out.
    group.tailSeconds = 0.3f;
    return group;
}

}  // namespace engine
