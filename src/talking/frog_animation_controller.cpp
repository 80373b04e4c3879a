/*
 * Registers a named handler on construction, subscribes to the event in Awake and passes the
 * announced trigger to the animator.
 */
#include "talking/frog_animation_controller.h"

#include "core/event_manager.h"
#include "engine/animation/animator.h"
#include "engine/game_object.h"

namespace pelko {

FrogAnimationController::FrogAnimationController() {
    Handles<&FrogAnimationController::AnimationMultiple>("AnimationMultiple");
}

void FrogAnimationController::Awake() {
    // Without an animator the handle stays empty, and events still arrive but have no effect.
    if (auto* animator = gameObject().GetComponent<engine::Animator>()) {
        _animator = animator->HandleAs<engine::Animator>();
    }
    EventManager::Manager().Listen(this, Evento::ANIMATION_MULTIPLE);
}

void FrogAnimationController::AnimationMultiple(const std::string& trigger) {
    // Looked up again for each event, since the animator may have gone since the last one.
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetTrigger(trigger);
    }
}

}  // namespace pelko
