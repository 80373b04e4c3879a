// How a 2D body takes part in contacts. Bodies follow their objects' transforms (the game
// moves its objects itself); the world only finds which trigger areas overlap. A contact is
// found only when at least one of the two bodies is dynamic, so an object that must hear
// every other (the player of a catching game) is dynamic, without gravity and never asleep.
#pragma once

#include "engine/component.h"

namespace engine {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

class Rigidbody2D : public Component {
  public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float gravityScale = 1.0f;
    bool sleepingAllowed = true;
};

}  // namespace engine
