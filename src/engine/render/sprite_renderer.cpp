#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/engine.h"

namespace engine {

void AddSprites(Engine& engine, RenderList& list) {
    if (!list.scene.present) {
        return;
    }
    auto& sprites = list.scene.sprites;
    for (Scene* scene : {&engine.scenes().persistent(), &engine.scenes().active()}) {
        for (const auto& object : scene->objects()) {
            if (!object->activeInHierarchy()) {
                continue;
            }
            const auto* renderer = object->GetComponent<SpriteRenderer>();
            if (renderer == nullptr || !renderer->enabled() || renderer->sprite.texture.empty() ||
                renderer->color.a <= 0.0f) {
                continue;
            }
            const glm::vec2 size = renderer->LocalSize();
            const glm::vec3 scale{renderer->flipX ? -size.x : size.x,
                                  renderer->flipY ? -size.y : size.y, 1.0f};
            sprites.push_back({glm::scale(object->transform().LocalToWorld(), scale),
                               renderer->sprite.texture, renderer->sprite.uvMin,
                               renderer->sprite.uvMax, renderer->color, renderer->sortingOrder});
        }
    }
    std::stable_sort(sprites.begin(), sprites.end(), [](const SpriteItem& a, const SpriteItem& b) {
        return a.sortingOrder < b.sortingOrder;
    });
}

}  // namespace engine
