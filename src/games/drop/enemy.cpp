/*
 * Turns its first contact with a player who is not recovering into one TAKE_LIFE event.
 * IsRecovering keeps its own copy of the player's state, updated by IS_RECOVERING events.
 */
#include "games/drop/enemy.h"

#include "core/event_manager.h"
#include "engine/game_object.h"

namespace pelko {

Enemy::Enemy() {
    Handles<&Enemy::IsRecovering>("IsRecovering");
}

void Enemy::Start() {
    EventManager& bus = EventManager::Manager();
    bus.Listen(this, Evento::DESTROY_SPAWNEABLE);
    bus.Listen(this, Evento::STOP_SPAWNEABLE);
    bus.Listen(this, Evento::TAKE_LIFE);
    bus.Listen(this, Evento::IS_RECOVERING);
}

void Enemy::OnTriggerEnter2D(engine::Collider2D& other) {
    // One obstacle costs one life: once it has hit, it only leaves.
    if (destroySpawneable || isRecovering || other.gameObject().tag != "Player") {
        return;
    }
    // Set before sending, because this object listens for TAKE_LIFE as well.
    destroySpawneable = true;
    collisionPoint = transform().position();
    EventManager::Manager().Send(Evento::TAKE_LIFE);
}

}  // namespace pelko
