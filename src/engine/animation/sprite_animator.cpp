/*
 * Moves a frame index through a list of pictures and hands the current one to a sprite renderer.
 * OnEnable, Play and the move to a following state all go through Enter, which resets index and
 * time, and LateUpdate advances them.
 */
#include "engine/animation/sprite_animator.h"

#include "engine/frame_clock.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

void SpriteAnimator::Awake() {
    if (renderer == nullptr) {
        renderer = gameObject().GetComponent<SpriteRenderer>();
    }
}

void SpriteAnimator::OnEnable() {
    Enter(0);
}

const SpriteAnimationState* SpriteAnimator::Current() const {
    return state_ < states.size() ? &states[state_] : nullptr;
}

const std::string& SpriteAnimator::CurrentStateName() const {
    static const std::string kNone;
    const SpriteAnimationState* state = Current();
    return state != nullptr ? state->name : kNone;
}

void SpriteAnimator::Play(std::string_view name) {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) {
            Enter(i);
            return;
        }
    }
    log::Warning("SpriteAnimator on " + gameObject().name() + " has no state \"" +
                 std::string(name) + "\"");
}

void SpriteAnimator::Enter(std::size_t state) {
    state_ = state;
    frame_ = 0;
    seconds_ = 0.0f;
    // Play on a disabled animator changes the state but not the picture, and OnEnable then returns
    // to state 0.
    if (enabled()) {
        Write();
    }
}

void SpriteAnimator::Write() const {
    const SpriteAnimationState* state = Current();
    if (renderer == nullptr || state == nullptr || state->frames.empty()) {
        return;
    }
    renderer->sprite = state->frames[static_cast<std::size_t>(frame_)];
}

void SpriteAnimator::LateUpdate() {
    const SpriteAnimationState* state = Current();
    if (state == nullptr || state->frames.empty()) {
        return;
    }
    seconds_ += time().deltaTime();
    // The floor of a millisecond keeps the loop below finite when `frameSeconds` is zero or
    // negative. With a step of 0.1 s, 0.25 s advances two pictures and carries 0.05 s over.
    const float step = std::max(state->frameSeconds, 1e-3f);
    const int count = static_cast<int>(state->frames.size());
    while (seconds_ >= step) {
        seconds_ -= step;
        if (frame_ + 1 < count) {
            ++frame_;
        } else if (state->loop) {
            frame_ = 0;
        } else if (!state->next.empty()) {
            // Once the name is found, Enter has reset the time and shown the first picture, so
            // `state` and `count` are stale and the loop must end.
            Play(state->next);
            return;
        }
    }
    Write();
}

}  // namespace engine
