// The voice loop: keeps a microphone capture running while the character stands idle, starts
// a phrase when the newest samples are loud enough, ends it after a silence allowance, and
// plays it back through the talking output (whose mixer group changes the voice) while the
// character plays its talking animation; then it listens again. It steps aside while the
// effects output sounds and while the character is in any other animation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/component.h"

namespace engine {
class Animator;
class AudioClip;
class AudioMixer;
class AudioSource;
class GameObject;
}  // namespace engine

namespace pelko {

class Talking : public engine::Component {
  public:
    static constexpr std::int32_t SampleWindow = 128;

    // Scene values (no defaults of the component's own).
    std::int32_t minimumRecordTimeMs = 0;
    std::int32_t maximumRecordTimeMs = 0;
    float volumeRetryTimeShortSecs = 0.0f;
    float volumeRetryTimeLongSecs = 0.0f;
    float minimumAudioLevel = 0.0f;
    float recordingAudioLevel = 0.0f;

    std::shared_ptr<engine::AudioClip> volumeClip;
    std::shared_ptr<engine::AudioClip> recordVoice;
    engine::AudioSource* talkingAudioSource = nullptr;
    engine::AudioMixer* talkingAudioMixer = nullptr;
    engine::AudioSource* fxAudioSource = nullptr;
    std::string recordDevice;
    float micVolume = 0.0f;
    bool recording = false;
    bool playing = false;
    float recordStartSecs = 0.0f;
    float retryTimeSecs = 0.0f;
    float micRestartTimeSecs = 0.0f;
    engine::GameObject* character = nullptr;
    engine::Animator* characterAnimator = nullptr;
    std::int32_t SampleRate = 44100;
    std::int32_t SampleRateBase = 44100;
    bool isPlayingFx = false;
    float delayAfterStopPlaying = 0.5f;
    float stopPlayingFx = 0.0f;
    bool isAudioListening = false;
    bool hasMicPermission = true;
    // Suspends the loop while on (scene data).
    bool debug = false;

    void HasMicPermission();
    void InitMic();
    [[nodiscard]] bool IsPlayingFxAudioSource();
    [[nodiscard]] float LevelMax(const std::shared_ptr<engine::AudioClip>& clipRecord) const;
    void StartVolumeListening();
    void StartRecording();
    void StopRecording(bool play);
    void PauseRecording();
    void EndTrack();

  protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool pauseStatus) override;

  private:
    [[nodiscard]] float Now() const;
    // The capture sample at which the current phrase is taken to begin.
    int recordStartSample_ = 0;
    void Fire(const char* trigger) const;
    void SetTalkingFlag(bool value) const;
    void Log(const std::string& line) const;
};

}  // namespace pelko
