/*
 * Enters the collider into its engine's 2D world on enable and, unless that world went first,
 * removes it on disable.
 */
#include "engine/physics2d/collider_2d.h"

#include "engine/physics2d/physics_2d_world.h"

namespace engine {

void Collider2D::OnEnable() {
    Physics2DWorld::Of(engine()).Add(*this);
}

void Collider2D::OnDisable() {
    if (body_ != nullptr && world_ != nullptr) {
        world_->Remove(*this);
    }
}

}  // namespace engine
