/*
 * Steps through a list of pictures on a timer and wraps to the first after the last.
 */
#include "games/drop/simple_animation.h"

#include "core/event_manager.h"
#include "engine/frame_clock.h"
#include "engine/render/sprite_renderer.h"

namespace pelko {

SimpleAnimation::SimpleAnimation() {
    Handles<&SimpleAnimation::StopSpawner>("StopSpawner");
}

void SimpleAnimation::Start() {
    nextFrame = time().time() + animationSpeed;
    EventManager::Manager().Listen(this, Evento::STOP_SPAWNER);
}

void SimpleAnimation::Update() {
    if (!isOn || animaciones.empty() || !(time().time() > nextFrame)) {
        return;
    }
    // Counted from the planned time, not from now, so a slightly late frame does not delay the
    // pictures after it.
    nextFrame += animationSpeed;
    std::int32_t next = currentAnimation + 1;
    if (next >= static_cast<std::int32_t>(animaciones.size())) {
        next = 0;
    }
    currentAnimation = next;
    if (renderer != nullptr) {
        renderer->sprite = animaciones[static_cast<std::size_t>(next)];
    }
}

}  // namespace pelko
