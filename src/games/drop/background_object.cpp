/*
 * Picks a random picture, registers for two events, then varies size and speed once at the start,
 * multiplying whatever values the object already has.
 */
#include "games/drop/background_object.h"

#include "core/event_manager.h"
#include "engine/engine.h"
#include "engine/render/sprite_renderer.h"

namespace pelko {

void BackgroundObject::Start() {
    engine::Random& random = engine().random();
    if (!sprites.empty()) {
        const int index = random.Range(0, static_cast<int>(sprites.size()));
        if (spriterenderer != nullptr) {
            spriterenderer->sprite = sprites[static_cast<std::size_t>(index)];
        }
    }
    EventManager& bus = EventManager::Manager();
    bus.Listen(this, Evento::DESTROY_SPAWNEABLE);
    bus.Listen(this, Evento::STOP_SPAWNEABLE);
    // One factor serves both axes to keep the proportions: 0.5 turns a scale of (2, 1, 1) into (1,
    // 0.5, 1).
    const float f = random.Range(minScale, maxScale);
    glm::vec3& scale = transform().localScale;
    scale = {f * scale.x, f * scale.y, scale.z};
    velocity *= random.Range(0.5f, 1.0f);
}

}  // namespace pelko
