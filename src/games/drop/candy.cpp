/*
 * Gives a falling candy a random picture and a matching value, then turns its first contact with
 * the player into one ADD_POINTS event carrying that value. The destroySpawneable flag is what
 * stops a second payment.
 */
#include "games/drop/candy.h"

#include "core/event_manager.h"
#include "engine/engine.h"
#include "engine/render/sprite_renderer.h"

namespace pelko {

void Candy::Start() {
    EventManager& bus = EventManager::Manager();
    bus.Listen(this, Evento::DESTROY_SPAWNEABLE);
    bus.Listen(this, Evento::STOP_SPAWNEABLE);
    bus.Listen(this, Evento::TAKE_LIFE);
    if (candiesSprites.empty()) {
        return;
    }
    const int k = engine().random().Range(0, static_cast<int>(candiesSprites.size()));
    // Added to the starting value: with the default 10, k = 2 gives 30 points.
    candyPoints += 10 * k;
    if (candySprite != nullptr) {
        candySprite->sprite = candiesSprites[static_cast<std::size_t>(k)];
    }
}

void Candy::OnTriggerEnter2D(engine::Collider2D& other) {
    // A candy that has paid stays on its way out without paying again.
    if (destroySpawneable || other.gameObject().tag != "Player") {
        return;
    }
    destroySpawneable = true;
    collisionPoint = transform().position();
    EventManager::Manager().Send(Evento::ADD_POINTS, engine::Payload{candyPoints});
}

}  // namespace pelko
