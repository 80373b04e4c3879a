// A picture in the world, on the object's transform: `sprite` (a sheet's named part) at
// `pixelsPerUnit` pixels to the world unit, tinted by `color` (alpha included), mirrored by
// `flipX` / `flipY`, drawn unlit above lower `sortingOrder`s.
#pragma once

#include "engine/component.h"
#include "engine/render/render_list.h"
#include "engine/ui/sprite.h"

namespace engine {

class Engine;

class SpriteRenderer : public Component {
  public:
    ui::Sprite sprite;
    Color color;
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    float pixelsPerUnit = 100.0f;

    // The picture's size in the object's local units.
    [[nodiscard]] glm::vec2 LocalSize() const { return sprite.pixelSize / pixelsPerUnit; }
};

// Appends every active sprite renderer of the loaded scenes to `list.scene.sprites`, sorted by
// order; nothing without a scene view.
void AddSprites(Engine& engine, RenderList& list);

}  // namespace engine
