// A falling candy: shows one of its pictures, worth 10 more points for each place further
// down the list, and pays its points once when it reaches the player.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics2d/collider_2d.h"
#include "engine/ui/sprite.h"
#include "games/drop/spawneable.h"

namespace engine {
class SpriteRenderer;
}

namespace pelko {

class Candy : public Spawneable, public engine::TriggerListener2D {
  public:
    engine::SpriteRenderer* candySprite = nullptr;
    std::vector<engine::ui::Sprite> candiesSprites;
    std::int32_t candyPoints = 10;

    void OnTriggerEnter2D(engine::Collider2D& other) override;

  protected:
    void Start() override;
};

}  // namespace pelko
