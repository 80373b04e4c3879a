// A falling obstacle: costs the player a life when it reaches it, unless the player is
// recovering from an earlier hit.
#pragma once

#include "engine/physics2d/collider_2d.h"
#include "games/drop/spawneable.h"

namespace pelko {

class Enemy : public Spawneable, public engine::TriggerListener2D {
  public:
    Enemy();

    bool isRecovering = false;

    void IsRecovering(bool b) { isRecovering = b; }
    void OnTriggerEnter2D(engine::Collider2D& other) override;

  protected:
    void Start() override;
};

}  // namespace pelko
