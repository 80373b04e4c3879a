#include "scenes/talking/pelko_motion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/frame_clock.h"
#include "engine/model/model_instance.h"
#include "engine/ui/text.h"

namespace pelko {
namespace {

// A blink shuts the eyes in 60 ms and opens them in 90 ms.
constexpr float kBlinkClose = 0.06f;
constexpr float kBlinkOpen = 0.09f;

// The wait before the next blink: 2.2 to 4.6 seconds, varied so the face never ticks like a
// clock; every fifth blink comes straight after the previous one, as people do.
float BlinkInterval(unsigned count) {
    if (count % 5 == 4) {
        return 0.25f;
    }
    const unsigned spread = (count * 2654435761u) >> 24;  // 0..255
    return 2.2f + 2.4f * static_cast<float>(spread) / 255.0f;
}

}  // namespace

void PelkoMotion::UpdateEyes(bool asleep) {
    const float t = time().time();
    if (asleep) {
        eyeOpenness_ = 0.0f;
        nextBlinkAt_ = t + 1.0f;  // awake again, the eyes stay open a moment first
        blinkStartedAt_ = -1.0f;
    } else {
        if (blinkStartedAt_ < 0.0f && t >= nextBlinkAt_) {
            blinkStartedAt_ = t;
        }
        eyeOpenness_ = 1.0f;
        if (blinkStartedAt_ >= 0.0f) {
            const float since = t - blinkStartedAt_;
            if (since < kBlinkClose) {
                eyeOpenness_ = 1.0f - since / kBlinkClose;
            } else if (since < kBlinkClose + kBlinkOpen) {
                eyeOpenness_ = (since - kBlinkClose) / kBlinkOpen;
            } else {
                blinkStartedAt_ = -1.0f;
                nextBlinkAt_ = t + BlinkInterval(blinkCount_++);
            }
        }
    }
    if (model != nullptr) {
        model->SetLayerWeight(eyesClosedPose, 1.0f - eyeOpenness_);
    }
}

float PelkoMotion::VoiceLevel() const {
    if (voice == nullptr || !voice->isPlaying() || voice->clip == nullptr) {
        return 0.0f;
    }
    // The loudest sample of the next ~20 ms of the clip: what the child hears next.
    const engine::AudioClip& clip = *voice->clip;
    const int frames = std::max(clip.frequency() / 50, 1);
    std::array<float, 2048> window{};
    const std::size_t count =
        std::min(window.size(), static_cast<std::size_t>(frames * clip.channels()));
    if (!clip.GetData(std::span<float>(window.data(), count),
                      static_cast<int>(voice->timeSamples()))) {
        return 0.0f;
    }
    float peak = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        peak = std::max(peak, std::fabs(window[i]));
    }
    return peak;
}

void PelkoMotion::UpdateMouth(bool talking, bool asleep) {
    float target = 0.0f;
    if (talking) {
        // Quiet speech already opens the mouth visibly; a shout opens it wide.
        target = std::clamp(std::sqrt(VoiceLevel()) * 2.0f, 0.0f, 1.0f);
    } else if (asleep) {
        target = 0.15f + 0.1f * std::sin(time().time() * 2.0f);  // breathing
    }
    // Opens at once, closes over ~80 ms: syllables read as chatter, not flicker.
    const float release = std::min(time().deltaTime() * 12.0f, 1.0f);
    mouthOpenness_ =
        target > mouthOpenness_ ? target : mouthOpenness_ + (target - mouthOpenness_) * release;
    if (model != nullptr) {
        model->SetLayerWeight(jawOpenPose, mouthOpenness_);
    }
}

void PelkoMotion::Update() {
    if (animator == nullptr) {
        return;
    }
    const std::string& state = animator->CurrentStateName(0);
    const float phase = std::min(animator->NormalizedTime(0), 1.0f);
    const char* text = "Say something! · ¡Di algo!";
    if (state.starts_with("Listen") && state != "Listen_Stop") {
        text = "Listening… · Escuchando…";
    } else if (state == "Talking") {
        text = "Talking! · ¡Hablando!";
    } else if (state.starts_with("Head_") || state.starts_with("Body_") ||
               state.starts_with("LeftArm_") || state.starts_with("RightArm_") ||
               state.starts_with("Legs_")) {
        text = "Hee hee! · ¡Ji, ji!";
    } else if (state == "Laggard_Sleep" || state == "Sleep_Loop") {
        text = "Zzz… · Zzz…";
    } else if (state == "LookingFlowers") {
        text = "Ooh, pretty! · ¡Qué bonito!";
    } else if (state == "WakeUp" || state == "WakeUp_B") {
        text = "Good morning! · ¡Buenos días!";
    }
    const bool asleep = state == "Sleep_Loop" || (state == "Laggard_Sleep" && phase > 0.6f);
    UpdateEyes(asleep);
    UpdateMouth(state == "Talking", asleep);
    if (caption != nullptr) {
        caption->text = text;
    }
}

}  // namespace pelko
