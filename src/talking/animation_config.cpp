/*
 * Turns taps into character reactions and long idling into sleep. Awake converts the scene's lists
 * into lookup maps; Update then either follows the first finger or, when no touch is being
 * handled, runs the idle countdown. A tap passes from ProcessSwipe through the zone lookup to
 * RunAnimationFromTouchEvent. The Sleep and WakeUp coroutines share one audio source with the
 * reactions and overlap across frames, so they coordinate through isStartingToSleep and
 * isSleeping.
 */
#include "talking/animation_config.h"

#include <cmath>

#include "core/analytics_manager.h"
#include "core/event_manager.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/raycast.h"
#include "engine/render/camera.h"
#include "engine/render/scene_view.h"
#include "engine/ui/ui_system.h"

namespace pelko {

// These names are sent with the interaction event, so changing one changes what analytics
// receives. Values outside the enum also give "None".
const char* TouchZoneName(TouchZone zone) {
    switch (zone) {
        case TouchZone::Head:
            return "Head";
        case TouchZone::Body:
            return "Body";
        case TouchZone::LeftArm:
            return "LeftArm";
        case TouchZone::RightArm:
            return "RightArm";
        case TouchZone::Legs:
            return "Legs";
        case TouchZone::None:
            break;
    }
    return "None";
}

// Entries are assigned by key, so a zone or starting animation listed twice keeps only its last
// entry. Later edits to the lists do not reach the maps.
void AnimationConfig::Awake() {
    animator = character != nullptr ? character->GetComponent<engine::Animator>() : nullptr;
    if (animator != nullptr) {
        animatorHandle_ = animator->HandleAs<engine::Animator>();
    }
    UpdateDragDistance();
    for (const AnimationTouch& touch : animationTouches) {
        animationTouchDict[touch.touchZone] = touch.animations;
        soundTouchDict[touch.touchZone] = touch.sounds;
    }
    for (const MultipleAnimation& multiple : multipleAnimations) {
        multipleAnimationDict[multiple.startingAnimation] = multiple.eventAnimation;
    }
}

// The limit is in pixels and is taken from the width for both axes: 20 percent of 1080 is 216. It
// is recomputed only when the width changes, so a new percentage alone has no effect until then.
void AnimationConfig::UpdateDragDistance() {
    const int width = input().screenWidth();
    if (width != dragWidth_) {
        dragWidth_ = width;
        minDragDistance = screenWidthPercentageForDrag * static_cast<float>(width) / 100.0f;
    }
}

// Looks at layer 0 only; an animator that is gone counts as being in no state.
bool AnimationConfig::InState(const char* state) const {
    const engine::Animator* live = animatorHandle_.Get();
    return live != nullptr && live->IsInState(0, state);
}

void AnimationConfig::Update() {
    // Creation comes before the first frame tells the real screen size; a window can resize.
    UpdateDragDistance();
    const engine::Animator* live = animatorHandle_.Get();
    const bool talking = live != nullptr && live->GetBool("IsTalking");
    const int touches = input().touchCount();
    // Touches during sleep must fall through to the waking branch below. Touches while talking are
    // not treated as taps either, and the idle check still runs.
    if (touches > 0 && !talking && !isStartingToSleep) {
        // Any handled touch cancels the countdown, so the full idle time starts again afterwards.
        isWaiting = false;
        const engine::Touch& first = input().GetTouch(0);
        if (first.phase == engine::TouchPhase::Ended) {
            endTouch = first.position;
            ProcessSwipe(beginTouch, endTouch);
        } else if (first.phase == engine::TouchPhase::Began) {
            beginTouch = first.position;
        }
        return;
    }
    const float now = time().time();
    if (InState("Idle_clasic")) {
        if (!isWaiting) {
            isWaiting = true;
            // A deadline rather than a counter: idle from second 10 with a wait of 6 gives 16, and
            // sleep is triggered on the first frame after that.
            currentTimeToSleep = now + timeToSleep;
        }
        if (currentTimeToSleep < now) {
            isWaiting = false;
            isStartingToSleep = true;
            // The handle needs no test here, because InState returned true only with a live
            // animator.
            animatorHandle_->SetTrigger("Laggard_Sleep");
        }
    } else if (isStartingToSleep) {
        if (touches > 0) {
            // Cleared before WakeUp starts, so a finger held down does not launch it again on the
            // next frame.
            isStartingToSleep = false;
            StartCoroutine(WakeUp());
        }
        // isSleeping lets Sleep start once, although the loop state lasts many frames.
        if (InState("Sleep_Loop") && !isSleeping) {
            isSleeping = true;
            StartCoroutine(Sleep());
        }
    } else {
        isWaiting = false;
    }
}

// Each axis is tested separately and the limit itself still counts as a tap: with 216, a move of
// 200 by 200 is a tap, while 217 along one axis is a drag. The zone is taken from where the finger
// lifted.
void AnimationConfig::ProcessSwipe(glm::vec2 begin, glm::vec2 end) {
    if (std::fabs(end.x - begin.x) > minDragDistance ||
        std::fabs(end.y - begin.y) > minDragDistance) {
        return;  // a drag
    }
    RunAnimationFromTouchEvent(GetTouchZoneFromEvent(end));
}

TouchZone AnimationConfig::GetTouchZoneFromEvent(glm::vec2 touch) const {
    const engine::Camera* camera = engine::MainCamera(engine());
    // A touch on the interface (a button, an open panel, the curtain) is not a touch on the
    // character behind it.
    if (camera == nullptr || engine::ui::HitTest(engine(), touch) != nullptr) {
        return TouchZone::None;
    }
    const glm::vec2 screen{static_cast<float>(input().screenWidth()),
                           static_cast<float>(input().screenHeight())};
    const auto hit = engine::Raycast(engine(), camera->ScreenPointToRay(touch, screen));
    if (!hit) {
        return TouchZone::None;
    }
    const std::pair<engine::BoxCollider*, TouchZone> zones[] = {
        {colliderHead, TouchZone::Head},
        {colliderBody, TouchZone::Body},
        {colliderLeftArm, TouchZone::LeftArm},
        {colliderRightArm, TouchZone::RightArm},
        {colliderLegs, TouchZone::Legs}};
    // The collider the ray reports decides the zone, so hitting any collider other than these five
    // gives None.
    for (const auto& [collider, zone] : zones) {
        if (collider == hit->collider) {
            return zone;
        }
    }
    return TouchZone::None;
}

void AnimationConfig::RunAnimationFromTouchEvent(TouchZone touch) {
    if (touch == TouchZone::None) {
        return;
    }
    const auto triggers = animationTouchDict.find(touch);
    if (triggers == animationTouchDict.end() || triggers->second.empty()) {
        return;  // a zone without reactions
    }
    const auto& clips = soundTouchDict[touch];
    // One index picks both the trigger and its sound, so the two lists must keep the same order.
    // With three animations and two sounds, index 2 plays without a sound.
    const int i = engine().random().Range(0, static_cast<int>(triggers->second.size()));
    const std::string trigger = triggers->second[static_cast<std::size_t>(i)];
    const auto clip =
        static_cast<std::size_t>(i) < clips.size() ? clips[static_cast<std::size_t>(i)] : nullptr;
    engine::Animator* live = animatorHandle_.Get();
    if (live == nullptr) {
        return;  // the controller has gone: the random choice was all
    }
    if (auto partner = multipleAnimationDict.find(trigger);
        partner != multipleAnimationDict.end()) {
        // Companions are told before the character's own trigger is set, and only if this reaction
        // has a partner.
        EventManager::Manager().Send(Evento::ANIMATION_MULTIPLE, engine::Payload{partner->second});
    }
    live->SetTrigger(trigger);
    if (fxAudioSource != nullptr && clip) {
        fxAudioSource->clip = clip;
        fxAudioSource->loop = false;  // a reaction sound is one-shot, even after the snore
        fxAudioSource->Play();
    }
    AnalyticsManager::Manager().SendInteractionEvent(
        Scene::Talking, InteractionType::AnimationTriggered, TouchZoneName(touch));
}

// Stops and rechecks each frame until the source is quiet. A sound that something else starts
// during the wait is cut off too.
engine::Task AnimationConfig::StopEffects() {
    while (fxAudioSource != nullptr && fxAudioSource->isPlaying()) {
        fxAudioSource->Stop();
        co_await engine::NextFrame{};
    }
}

engine::Task AnimationConfig::Sleep() {
    co_await StopEffects();
    // WakeUp clears the flag when it finishes, and that can happen during the wait above; without
    // this check the snore would start on an awake character.
    if (!isSleeping) {
        co_return;  // woken while the output was being silenced
    }
    if (fxAudioSource != nullptr && sleeping) {
        fxAudioSource->clip = sleeping;
        fxAudioSource->loop = true;
        fxAudioSource->Play();
    }
}

// Silences the source first, then triggers the animation and holds the waking sound until its
// state is reached.
engine::Task AnimationConfig::WakeUp() {
    co_await StopEffects();
    if (engine::Animator* wakingAnimator = animatorHandle_.Get()) {
        wakingAnimator->SetTrigger("WakeUp");
    }
    // Waits for "WakeUp_B" while the controller is on its way there; another trigger (a tap's
    // reaction, a new outfit) may take it elsewhere, and then waking ends without the sound.
    bool reached = false;
    while (true) {
        const engine::Animator* live = animatorHandle_.Get();
        if (live == nullptr) {
            break;
        }
        if (live->IsInState(0, "WakeUp_B")) {
            reached = true;
            break;
        }
        // Right after SetTrigger the state has not changed yet, so a pending trigger also counts
        // as being on the way. Once it is used up and the state is neither of the two, waiting
        // longer could go on forever.
        if (!live->IsTriggerSet("WakeUp") && !live->IsInState(0, "WakeUp")) {
            break;
        }
        co_await engine::NextFrame{};
    }
    if (fxAudioSource != nullptr) {
        // The snore leaves the source looping, which would otherwise repeat the waking sound.
        fxAudioSource->loop = false;
        if (reached && wakeUp) {
            fxAudioSource->clip = wakeUp;
            fxAudioSource->Play();
        } else if (fxAudioSource->clip == sleeping && fxAudioSource->isPlaying()) {
            fxAudioSource->Stop();  // a snore started alongside the wake-up
        }
    }
    // Cleared last, on every way out of the loop, so that the next fall into sleep can start the
    // snore again.
    isSleeping = false;
}

}  // namespace pelko
