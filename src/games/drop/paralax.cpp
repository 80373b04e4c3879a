/*
 * Records each layer's x at Start, then places the layers from the player's x after every update.
 * Layers without an object are skipped.
 */
#include "games/drop/paralax.h"

#include "engine/game_object.h"

namespace pelko {

void Paralax::Start() {
    for (ParalaxObject& layer : objetos) {
        if (layer.objeto != nullptr) {
            layer.initPosition = layer.objeto->transform().position().x;
        }
    }
}

void Paralax::LateUpdate() {
    if (player == nullptr) {
        return;
    }
    const float x = player->transform().position().x;
    for (const ParalaxObject& layer : objetos) {
        if (layer.objeto == nullptr) {
            continue;
        }
        glm::vec3 position = layer.objeto->transform().position();
        // Computed from the starting x, so no error builds up: start 2, player 3, velocity 0.1
        // gives 1.7.
        position.x = layer.initPosition - x * layer.velocity;
        layer.objeto->transform().SetPosition(position);
    }
}

}  // namespace pelko
