/*
 * Collects the visible sprites of both scenes as items with a matrix, a texture area and a tint,
 * then sorts them by order.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <glm/common.hpp>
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
            // The size becomes a scale applied before the object's own transform, and a negative
            // side mirrors the picture on that axis.
            const glm::vec2 size = renderer->LocalSize();
            const glm::vec3 scale{renderer->flipX ? -size.x : size.x,
                                  renderer->flipY ? -size.y : size.y, 1.0f};
            // Half a texel in from the edges, so filtering never reaches the sheet's next cell.
            const ui::Sprite& picture = renderer->sprite;
            // A part from u 0.25 to 0.5 that is 64 pixels wide moves in by about 0.00195 on each
            // side. The lower bound of 1 prevents a division by a zero pixel size.
            const glm::vec2 inset = 0.5f * (picture.uvMax - picture.uvMin) /
                                    glm::max(picture.pixelSize, glm::vec2(1.0f));
            sprites.push_back({glm::scale(object->transform().LocalToWorld(), scale),
                               picture.texture, picture.uvMin + inset, picture.uvMax - inset,
                               renderer->color, renderer->sortingOrder});
        }
    }
    // Stable, so sprites of equal order keep the order of the walk, persistent scene first.
    std::stable_sort(sprites.begin(), sprites.end(), [](const SpriteItem& a, const SpriteItem& b) {
        return a.sortingOrder < b.sortingOrder;
    });
}

}  // namespace engine
