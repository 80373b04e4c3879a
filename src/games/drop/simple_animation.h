// Cycles a sprite renderer through its pictures, one every animationSpeed seconds, until the
// spawners stop; then it keeps the picture it shows.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/ui/sprite.h"

namespace engine {
class SpriteRenderer;
}

namespace pelko {

class SimpleAnimation : public engine::Component {
  public:
    SimpleAnimation();

    std::vector<engine::ui::Sprite> animaciones;
    engine::SpriteRenderer* renderer = nullptr;
    float animationSpeed = 1.0f;
    std::int32_t currentAnimation = 0;
    float nextFrame = 0.0f;
    bool isOn = true;

    void StopSpawner() { isOn = false; }

  protected:
    void Start() override;
    void Update() override;
};

}  // namespace pelko
