// Background layers shifted sideways against the player's movement: each layer sits at its
// starting x less the player's x times its velocity.
#pragma once

#include <vector>

#include "engine/component.h"

namespace engine {
class GameObject;
}

namespace pelko {

struct ParalaxObject {
    engine::GameObject* objeto = nullptr;
    float velocity = 0.0f;
    float initPosition = 0.0f;
};

class Paralax : public engine::Component {
  public:
    std::vector<ParalaxObject> objetos;
    engine::GameObject* player = nullptr;

  protected:
    void Start() override;
    // After the updates, so the layers follow the player's move of this frame.
    void LateUpdate() override;
};

}  // namespace pelko
