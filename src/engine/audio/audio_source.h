// A component that plays a clip through the engine's mixer, into a mixer group.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/component.h"

namespace engine {

class AudioSource : public Component {
  public:
    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;
    // The group it plays into; nullptr plays through "Master".
    AudioMixerGroup* outputAudioMixerGroup = nullptr;

    // From the clip's start, replacing what was playing.
    void Play();
    void Stop();
    [[nodiscard]] bool isPlaying() const;
    // Frames of the clip already mixed into the output in the current play.
    [[nodiscard]] long timeSamples() const;
    void SetVolume(float newVolume);

  protected:
    void OnDisable() override;
    void OnDestroy() override;

  private:
    VoiceId voice_ = -1;
};

}  // namespace engine
