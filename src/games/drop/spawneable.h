// The base of every released object: it moves itself along its direction each frame,
// optionally spinning, and destroys itself at the end of the field or once it is more than
// destroyModule away from where it touched the player.
#pragma once

#include <glm/vec3.hpp>

#include "engine/component.h"
#include "games/drop/spawner.h"

namespace pelko {

class Spawneable : public engine::Component {
  public:
    Spawneable();

    float endPosition = 0.0f;
    Spawner::Direction direction = Spawner::Direction::DOWN;
    float rotationBaseVelocity = 20.0f;  // degrees a second per unit of speed
    float velocity = 0.0f;
    bool isMoving = false;
    float destroyModule = 0.6f;
    glm::vec3 collisionPoint{0.0f};
    bool destroySpawneable = false;
    bool isRotable = true;
    float angle = 0.0f;  // radians

    void MoveTo(Spawner::Direction dir, float angleDeg, float to, float newVelocity, bool rotable);

    void TakeLife();
    void StopSpawneable();
    void DestroySpawneable();

  protected:
    void Update() override;
    void RotateAboutZ(float degrees);
};

}  // namespace pelko
