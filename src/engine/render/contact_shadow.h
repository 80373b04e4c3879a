// A soft round shadow on the floor under a character: it follows `target` across the floor
// at `floorY`, and grows fainter and smaller as the target rises above its resting height.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"

namespace engine {

class ContactShadow : public Component {
  public:
    ObjectHandle target;
    float floorY = 0.0f;
    float radius = 0.6f;
    float opacity = 0.35f;
    // The target's height above the floor when it stands on it.
    float restingHeight = 0.0f;
};

}  // namespace engine
