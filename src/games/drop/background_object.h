// A decorative object crossing the field behind the play: a random picture of its list, a
// random size between minScale and maxScale, and between half and all of the given speed.
#pragma once

#include <vector>

#include "engine/ui/sprite.h"
#include "games/drop/spawneable.h"

namespace engine {
class SpriteRenderer;
}

namespace pelko {

class BackgroundObject : public Spawneable {
  public:
    engine::SpriteRenderer* spriterenderer = nullptr;
    std::vector<engine::ui::Sprite> sprites;
    float minScale = 1.0f;
    float maxScale = 1.0f;

  protected:
    void Start() override;
};

}  // namespace pelko
