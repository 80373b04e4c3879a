// The piano scene: thirteen keys that sound when touched, and five built-in songs that the
// piano plays note by note, lighting each key a moment before its note while the character
// dances. Touched keys and song notes each alternate between two sources, so a note keeps
// ringing while the next one starts.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "music/piano_key.h"
#include "ui/screen_banner_manager.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class GameObject;
class ParticleSystem;
}  // namespace engine
namespace engine::ui {
class Button;
class RectTransform;
}  // namespace engine::ui

namespace pelko {
class SwitchMusicButton;
}

namespace pelko::PelkoMusic {

class MusicUiController : public ScreenBannerManager {
  public:
    static constexpr int kKeys = 13;

    MusicUiController();

    engine::ui::RectTransform* keyUi = nullptr;
    engine::GameObject* imagenTransicion = nullptr;
    engine::ui::Button* backButton = nullptr;
    engine::AudioSource* keyAudioSource1 = nullptr;
    engine::AudioSource* keyAudioSource2 = nullptr;
    engine::AudioSource* songAudioSource1 = nullptr;
    engine::AudioSource* songAudioSource2 = nullptr;
    engine::Animator* animator = nullptr;
    engine::ParticleSystem* particleSystem = nullptr;
    std::array<std::shared_ptr<engine::AudioClip>, kKeys> keyClips{};
    std::array<engine::GameObject*, kKeys> glowObjects{};
    std::vector<SwitchMusicButton*> buttons;
    bool isPlayingSong = false;
    bool isKeyAudiosource1 = true;
    bool isSongAudiosource1 = true;
    float songSilenceVelocity = 1.0f;
    float timeGlowBeforeKey = 0.1f;
    bool isGlowed = false;
    std::vector<PianoSong> allSongs;
    int currentSong = 0;
    int keyIndex = 0;
    float startTimeSong = 0.0f;
    PianoSong chosedSong;
    std::array<int, kKeys> chords{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    PianoSong song1;
    PianoSong song2;
    PianoSong song3;
    PianoSong song4;
    PianoSong song5;

    void PlayPianoKey(std::int32_t key);
    void PlayPianoSong(std::int32_t song);
    void StopPianoSong();
    void Exit();
    void BackButtonListener();

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void PlayClip(engine::AudioSource* first, engine::AudioSource* second, bool& useFirst,
                  int index);
    void HideGlows();
    void SetGlow(int index, bool lit);
};

}  // namespace pelko::PelkoMusic
