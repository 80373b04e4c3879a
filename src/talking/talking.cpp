/*
 * Update drives the loop each frame from three flags: recording, playing and isAudioListening.
 * StartRecording only marks where a phrase begins in the capture already running. StopRecording
 * copies that stretch out of volumeClip, ends the capture and plays the copy, and a delayed
 * EndTrack calls StartVolumeListening for a new capture. A phrase that is too short goes there
 * directly.
 */
#include "talking/talking.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ads/ads_loader.h"
#include "core/analytics_manager.h"
#include "core/data_manager.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/float_text.h"
#include "engine/log.h"
#include "platform/microphone.h"
#include "platform/services.h"

namespace pelko {
namespace {

// DressSelection reads the same animator flag by its literal name, so the two must stay equal.
constexpr const char* kIsTalking = "IsTalking";

}  // namespace

float Talking::Now() const {
    return time().time();
}

void Talking::Fire(const char* trigger) const {
    if (characterAnimator != nullptr) {
        characterAnimator->SetTrigger(trigger);
    }
}

void Talking::SetTalkingFlag(bool value) const {
    if (characterAnimator != nullptr) {
        characterAnimator->SetBool(kIsTalking, value);
    }
}

void Talking::Log(const std::string& line) const {
    engine::log::Info(line);
}

void Talking::Awake() {
    HasMicPermission();
    AdsLoader::Get().LoadBanner();
    if (DataManager::Manager().getSDKInt() > 23) {
        // Levels are squared samples, so half the threshold means about 0.71 of the amplitude. The
        // fields are changed in place, and later readers see the halved values.
        minimumAudioLevel /= 2.0f;
        recordingAudioLevel /= 2.0f;
        if (talkingAudioMixer != nullptr) {
            talkingAudioMixer->SetFloat("TalkVolume", 10.0f);
        }
    }
    characterAnimator =
        character != nullptr ? character->GetComponent<engine::Animator>() : nullptr;
    micRestartTimeSecs = Now();
    recording = false;
    playing = false;
    if (hasMicPermission) {
        const auto devices = platform::Mic().devices();
        const platform::MicrophoneCaps caps =
            platform::Mic().GetDeviceCaps(devices.empty() ? std::string() : devices.front());
        // A reported maximum of 0 gives no rate to use, so the base rate takes its place. This
        // must be settled before InitMic, which opens the capture with it.
        SampleRate = caps.maxFrequency != 0 ? caps.maxFrequency : SampleRateBase;
        InitMic();
    }
    AnalyticsManager::Manager().SendEnterSceneEvent(Scene::Talking);
}

void Talking::HasMicPermission() {
    hasMicPermission = platform::Mic().HasPermission();
}

void Talking::InitMic() {
    // Set even when no device is found; otherwise Update would restart listening on each idle
    // frame.
    isAudioListening = true;
    const auto devices = platform::Mic().devices();
    if (devices.empty()) {
        // The loop has nothing to listen to; it keeps measuring silence.
        engine::log::Warning("--->TALKING no capture device");
        recordDevice.clear();
        volumeClip.reset();
        return;
    }
    recordDevice = devices.front();
    volumeClip = platform::Mic().Start(recordDevice, false, 999, SampleRate);
}

bool Talking::IsPlayingFxAudioSource() {
    if (fxAudioSource != nullptr && fxAudioSource->isPlaying()) {
        isPlayingFx = true;
        return true;
    }
    // Notices the end of an effect once and starts a quiet period. With a delay of 0.5 s, an
    // effect seen to end at 10.0 still counts as playing until 10.5, which keeps its tail out of
    // the next capture.
    if (isPlayingFx) {
        isPlayingFx = false;
        stopPlayingFx = Now() + delayAfterStopPlaying;
    }
    return stopPlayingFx > Now();
}

float Talking::LevelMax(const std::shared_ptr<engine::AudioClip>& clipRecord) const {
    // Steps back 129 samples from the capture position, so the 128 read are already recorded. In
    // the first moments of a capture the result is negative and counts as silence.
    const int position = platform::Mic().GetPosition({}) - (SampleWindow + 1);
    if (position < 0 || !clipRecord) {
        return 0.0f;
    }
    float window[SampleWindow];
    clipRecord->GetData(window, position);
    float level = 0.0f;
    for (float sample : window) {
        // Squaring makes negative peaks count too, and sets the scale of both thresholds: an
        // amplitude of 0.1 gives 0.01.
        level = std::max(level, sample * sample);
    }
    return level;
}

void Talking::Update() {
    if (!hasMicPermission) {
        return;
    }
    // Checking isAudioListening ends the capture once per effect; later frames leave through the
    // next check.
    if (IsPlayingFxAudioSource() && isAudioListening) {
        PauseRecording();
        return;
    }
    if (IsPlayingFxAudioSource() || debug || playing) {
        return;
    }
    // Leaves the capture running in other states, which lets IdleAttention read volumeClip while
    // the character is in "Idle_clasic".
    if (characterAnimator == nullptr ||
        !(characterAnimator->IsInState(0, "Idle") || characterAnimator->IsInState(0, "Listen_B") ||
          characterAnimator->IsInState(0, "Listen_Stay"))) {
        return;
    }
    if (!isAudioListening) {
        StartVolumeListening();
    }
    // Starting a phrase and keeping it going have separate thresholds, so the voice can be held to
    // a different level once it has begun.
    const float threshold = recording ? recordingAudioLevel : minimumAudioLevel;
    const float level = LevelMax(volumeClip);
    micVolume = level;
    const float frameTime = Now();
    if (level >= threshold) {
        if (!recording) {
            StartRecording();
        } else {
            const float elapsed = 1000.0f * frameTime - 1000.0f * recordStartSecs;
            // Each loud frame refills the silence allowance; a phrase past the minimum length gets
            // the long one, so pauses between words do not end it.
            retryTimeSecs = elapsed > static_cast<float>(minimumRecordTimeMs)
                                ? volumeRetryTimeLongSecs
                                : volumeRetryTimeShortSecs;
        }
        return;
    }
    if (!recording) {
        return;
    }
    const float elapsed = 1000.0f * frameTime - 1000.0f * recordStartSecs;
    const float allowance = elapsed > static_cast<float>(minimumRecordTimeMs)
                                ? volumeRetryTimeLongSecs
                                : volumeRetryTimeShortSecs;
    // Takes the silence allowance off the elapsed time to estimate the speech alone. With a
    // minimum of 500 ms and a long allowance of 1 s, 2300 ms elapsed leaves 1300 and is played,
    // while 1200 leaves 200 and is dropped.
    const float voiced = elapsed - 1000.0f * allowance;
    retryTimeSecs -= time().deltaTime();
    // Tested before the remaining allowance, so an overlong phrase ends on its first quiet frame.
    // Loud frames return earlier and do not get here.
    if (voiced >= static_cast<float>(maximumRecordTimeMs)) {
        Log("--->TALKING success recording long track" + engine::FloatText(frameTime));
        StopRecording(true);
    } else if (retryTimeSecs > 0.0f) {
        // keep recording
    } else if (voiced < static_cast<float>(minimumRecordTimeMs)) {
        Log("--->TALKING failed recording " + engine::FloatText(frameTime));
        StopRecording(false);
    } else {
        Log("--->TALKING success recording " + engine::FloatText(frameTime));
        StopRecording(true);
    }
}

void Talking::StartVolumeListening() {
    SetTalkingFlag(false);
    Log("--->TALKING start volume listening " + engine::FloatText(Now()));
    micRestartTimeSecs = Now();
    InitMic();
    // Clears what an interrupted phrase left behind, since PauseRecording does not reset
    // recording.
    recording = false;
    playing = false;
}

void Talking::StartRecording() {
    Log("--->TALKING start recording " + engine::FloatText(Now()));
    recording = true;
    recordStartSecs = Now();
    // Where the phrase began, in the capture's own samples: a device delivers its first sample
    // some time after the restart's frame, so frame times place the cut too late. The voice
    // may have begun anywhere after the previous frame's window, which was heard quiet (after
    // a stall, within the last tenth of a second).
    const auto frameSamples =
        std::min(static_cast<int>(std::ceil(static_cast<double>(time().deltaTime()) * SampleRate)),
                 SampleRate / 10);
    // At 44100 Hz a 20 ms frame adds about 882 samples to the 129 of the window, so position
    // 100000 gives about 98989. The lower bound of 0 covers a phrase at the very start of the
    // capture.
    recordStartSample_ =
        std::max(0, platform::Mic().GetPosition({}) - (SampleWindow + 1) - frameSamples);
    retryTimeSecs = volumeRetryTimeShortSecs;
    SetTalkingFlag(true);
    Fire("Listen");
}

void Talking::StopRecording(bool play) {
    if (!play) {
        Fire("Listen_Stop");
        StartVolumeListening();
        return;
    }
    Fire("Talking");
    SetTalkingFlag(true);
    // Keeps Update out until EndTrack has run and listening restarts.
    playing = true;
    const float frameDuration = time().deltaTime();
    const double extra =
        frameDuration > 0.0f && 1.0f / frameDuration < 35.0f ? static_cast<double>(0.3f) : 0.0;
    // Rounded up to whole seconds: 2.3 s of phrase gives a 3 s clip, or about 3.3 s at a low frame
    // rate.
    const float secs = std::ceil(Now() - recordStartSecs);
    const auto length = static_cast<int>(
        std::ceil((static_cast<double>(secs) + extra) * static_cast<double>(SampleRate)));
    recordVoice = engine::AudioClip::Create("pelkovoice", length, 1, SampleRate);
    // The cut begins at the start of the whole second of the capture in which the phrase began.
    const auto offset = static_cast<int>(
        static_cast<double>(SampleRate) *
        std::floor(static_cast<double>(recordStartSample_) / static_cast<double>(SampleRate)));
    // The buffer starts as zeros, so without a capture the clip is silent.
    std::vector<float> phrase(static_cast<std::size_t>(std::max(length, 0)));
    if (volumeClip) {
        // Must come before the capture is ended and volumeClip released below. A phrase starting
        // at sample 98989 is read from 88200 at 44100 Hz.
        volumeClip->GetData(phrase, std::max(offset, 0));
    }
    recordVoice->SetData(phrase, 0);
    platform::Mic().End(recordDevice);
    if (talkingAudioSource != nullptr) {
        talkingAudioSource->clip = recordVoice;
        talkingAudioSource->SetEnabled(true);
        talkingAudioSource->Play();
    }
    volumeClip.reset();
    // Runs after the clip's full length, including any silence at its end.
    Invoke([this] { EndTrack(); }, recordVoice->length());
}

void Talking::EndTrack() {
    if (talkingAudioSource != nullptr) {
        talkingAudioSource->Stop();
        talkingAudioSource->clip.reset();
    }
    recordVoice.reset();
    // Fired before listening restarts, which also clears the talking flag.
    Fire("StopTalking");
    StartVolumeListening();
}

void Talking::PauseRecording() {
    isAudioListening = false;
    platform::Mic().End(recordDevice);
    // With the clip gone LevelMax returns 0; Update opens a new capture once the effect and its
    // delay are over and the character is idle.
    volumeClip.reset();
    SetTalkingFlag(false);
}

void Talking::OnApplicationPause(bool pauseStatus) {
    if (pauseStatus && hasMicPermission) {
        // Only the pause is handled here. After the return, Update finds this flag off and opens a
        // new capture when the character is in a listening state.
        isAudioListening = false;
        platform::Mic().End(recordDevice);
        DataManager::Manager().fromPause = true;
    }
}

}  // namespace pelko
