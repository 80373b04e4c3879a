// The catching game's one sound player: the looping music and three effects that share one
// source (a new effect cuts off the one playing). Manager() is the running scene's instance,
// held weakly: it is nullptr once that instance is gone or forgotten, and callers then play
// nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/component.h"

namespace engine {
class AudioSource;
}

namespace pelko {

enum class Sounds : std::int32_t { EATING = 0, CATAPLOF = 1, COUNT = 2 };

class Drop_AudioManager : public engine::Component {
  public:
    engine::AudioSource* musicAudioSource = nullptr;
    engine::AudioSource* soundsAudioSource = nullptr;
    std::shared_ptr<engine::AudioClip> eating;
    std::shared_ptr<engine::AudioClip> cataplof;
    std::shared_ptr<engine::AudioClip> count;

    [[nodiscard]] static Drop_AudioManager* Manager();
    void PlayMusic();
    void StopMusic();
    void PlaySound(Sounds s);
    void StopSound();
    static void RemoveAll();

  protected:
    void Awake() override;
};

}  // namespace pelko
