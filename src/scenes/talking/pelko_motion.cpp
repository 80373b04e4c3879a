#include "scenes/talking/pelko_motion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <span>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/frame_clock.h"
#include "engine/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"

namespace pelko {
namespace {

constexpr float kPi = 3.14159265f;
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
    // A shut eye is a thin dark line rather than nothing.
    const float height = 0.12f + 0.88f * eyeOpenness_;
    for (engine::GameObject* eye : {leftEye, rightEye}) {
        if (eye != nullptr) {
            eye->transform().localScale = {1.0f, height, 1.0f};
        }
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
    if (mouth != nullptr) {
        mouth->transform().localScale = {1.6f, 0.3f + 0.9f * mouthOpenness_, 0.5f};
    }
}

void PelkoMotion::Update() {
    if (animator == nullptr || head == nullptr) {
        return;
    }
    const std::string& state = animator->CurrentStateName(0);
    const float t = time().time();
    float tilt = 0.0f;
    float bob = 0.0f;
    engine::Color colour{0.98f, 0.80f, 0.55f, 1.0f};
    const char* text = "Say something! · ¡Di algo!";
    if (state.starts_with("Listen") && state != "Listen_Stop") {
        tilt = 0.25f;  // leaning in to listen
        colour = {0.99f, 0.86f, 0.62f, 1.0f};
        text = "Listening… · Escuchando…";
    } else if (state == "Talking") {
        bob = 0.06f * std::sin(t * 18.0f);
        colour = {1.0f, 0.74f, 0.52f, 1.0f};
        text = "Talking! · ¡Hablando!";
    } else if (state == "Idle") {
        // Breathing, and a slow sway of the head.
        bob = 0.015f * std::sin(t * 2.4f);
        tilt = 0.04f * std::sin(t * 0.7f);
    } else if (state == "Idle_clasic") {
        tilt = 0.08f * std::sin(t * 2.0f);
    }
    // The reactions: where in its motion the state is, 0 to 1.
    const float phase = std::min(animator->NormalizedTime(0), 1.0f);
    const float arc = std::sin(phase * kPi);
    float spin = 0.0f, squash = 1.0f, jump = 0.0f, leftLift = 0.0f, rightLift = 0.0f;
    if (state == "Head_Spin")
        spin = phase * 2.0f * kPi;
    if (state == "Head_Nod")
        tilt = 0.3f * std::sin(phase * 2.0f * kPi);
    if (state == "Body_Squash")
        squash = 1.0f - 0.18f * arc;
    if (state == "Body_Wiggle")
        tilt = 0.2f * std::sin(phase * 6.0f * kPi);
    if (state.starts_with("LeftArm_"))
        leftLift = 2.2f * arc;
    if (state.starts_with("RightArm_"))
        rightLift = 2.2f * arc;
    if (state == "Legs_Jump")
        jump = 0.6f * arc;
    if (state == "Legs_Stomp")
        jump = 0.1f * std::fabs(std::sin(phase * 4.0f * kPi));
    if (state.starts_with("Head_") || state.starts_with("Body_") || state.starts_with("LeftArm_") ||
        state.starts_with("RightArm_") || state.starts_with("Legs_")) {
        text = "Hee hee! · ¡Ji, ji!";
    }
    if (state == "Laggard_Sleep" || state == "Sleep_Loop") {
        tilt = -0.35f * (state == "Sleep_Loop" ? 1.0f : phase);
        colour = {0.85f, 0.72f, 0.55f, 1.0f};
        text = "Zzz… · Zzz…";
    }
    if (state == "LookingFlowers") {
        // Looks down at the new outfit, turning to see both sides, arms held out a little.
        tilt = 0.15f * std::sin(phase * 4.0f * kPi);
        spin = 0.5f * std::sin(phase * 2.0f * kPi);
        leftLift = rightLift = 0.6f * arc;
        text = "Ooh, pretty! · ¡Qué bonito!";
    }
    if (state == "WakeUp" || state == "WakeUp_B") {
        leftLift = rightLift = 2.6f * arc;
        text = "Good morning! · ¡Buenos días!";
    }
    gameObject().transform().localPosition = {0.0f, jump, 0.0f};
    gameObject().transform().localScale = {1.0f / std::sqrt(squash), squash,
                                           1.0f / std::sqrt(squash)};
    head->transform().localPosition = {0.0f, 1.05f + bob, 0.0f};
    head->transform().localRotation = glm::angleAxis(spin, glm::vec3(0.0f, 1.0f, 0.0f)) *
                                      glm::angleAxis(tilt, glm::vec3(0.0f, 0.0f, 1.0f));
    // Arms swing from the shoulder: rotate, then hang the arm's centre below the pivot.
    auto swing = [this](engine::GameObject* arm, glm::vec3 shoulder, float angle) {
        if (arm == nullptr) {
            return;
        }
        const glm::quat rotation = glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f));
        arm->transform().localRotation = rotation;
        arm->transform().localPosition = shoulder + rotation * glm::vec3(0.0f, -armHang, 0.0f);
    };
    swing(leftArm, leftShoulder, -leftLift);
    swing(rightArm, rightShoulder, rightLift);
    const bool asleep = state == "Sleep_Loop" || (state == "Laggard_Sleep" && phase > 0.6f);
    UpdateEyes(asleep);
    UpdateMouth(state == "Talking", asleep);
    if (headRenderer != nullptr) {
        headRenderer->material.color = colour;
    }
    if (caption != nullptr) {
        caption->text = text;
    }
}

}  // namespace pelko
