// A box-shaped hit area on a scene object: a centre and a size in the object's own space, so
// it turns, moves and scales with the object (and with the animated parts it sits on).
#pragma once

#include <glm/vec3.hpp>

#include "engine/component.h"

namespace engine {

class BoxCollider : public Component {
  public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
};

}  // namespace engine
