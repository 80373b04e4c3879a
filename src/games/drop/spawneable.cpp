/*
 * Carries one released object across the field. It stands still until MoveTo gives it a course;
 * from then on Update moves and spins it and destroys it when its way is over. The handlers named
 * in the constructor slow, freeze or remove it from outside.
 */
#include "games/drop/spawneable.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/engine.h"

namespace pelko {

Spawneable::Spawneable() {
    Handles<&Spawneable::TakeLife>("TakeLife");
    Handles<&Spawneable::StopSpawneable>("StopSpawneable");
    Handles<&Spawneable::DestroySpawneable>("DestroySpawneable");
}

void Spawneable::MoveTo(Spawner::Direction dir, float angleDeg, float to, float newVelocity,
                        bool rotable) {
    direction = dir;
    endPosition = to;
    velocity = newVelocity;
    isMoving = true;
    isRotable = rotable;
    engine::Random& random = engine().random();
    if (isRotable) {
        RotateAboutZ(static_cast<float>(random.Range(0, 360)));
    }
    // angleDeg is the full width of the spread, centred on straight ahead, and the factor turns
    // degrees into radians: 30 gives between -15 and 15 degrees, about 0.26 radians either way.
    angle = random.Range(-angleDeg / 2.0f, angleDeg / 2.0f) * 0.017453292f;
}

void Spawneable::RotateAboutZ(float degrees) {
    engine::Transform& own = transform();
    // Multiplying on the right turns the object about its own z axis, on top of the rotation it
    // already has.
    own.localRotation =
        own.localRotation * glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
}

void Spawneable::Update() {
    if (!isMoving) {
        return;
    }
    engine::Transform& own = transform();
    glm::vec3 position = own.position();
    // Checked before moving, so an object that crosses the end in this frame is destroyed in the
    // next.
    const bool before = direction == Spawner::Direction::DOWN    ? position.y > endPosition
                        : direction == Spawner::Direction::LEFT  ? position.x > endPosition
                        : direction == Spawner::Direction::RIGHT ? position.x < endPosition
                                                                 : false;
    if (!before) {
        engine().Destroy(gameObject());
        return;
    }
    const float dt = time().deltaTime();
    const float s = velocity * dt;
    switch (direction) {
        case Spawner::Direction::DOWN:
            position.x += s * std::sin(angle);
            position.y -= s * std::cos(angle);
            break;
        case Spawner::Direction::RIGHT:
            position.x += s * std::cos(angle);
            position.y += s * std::sin(angle);
            break;
        case Spawner::Direction::LEFT:
            position.x -= s * std::cos(angle);
            position.y += s * std::sin(angle);
            break;
    }
    own.SetPosition(position);
    if (isRotable) {
        // The spin follows the speed: at 20 degrees per unit and a velocity of 3 it turns 60
        // degrees a second, and slows when TakeLife lowers velocity.
        RotateAboutZ(rotationBaseVelocity * velocity * dt);
    }
    if (destroySpawneable && glm::distance(position, collisionPoint) > destroyModule) {
        engine().Destroy(gameObject());
    }
}

void Spawneable::TakeLife() {
    // Keeps two thirds of the speed at each call: 3 becomes 2, then about 1.33.
    velocity = 2.0f * velocity / 3.0f;
}

void Spawneable::StopSpawneable() {
    isMoving = false;
}

void Spawneable::DestroySpawneable() {
    engine().Destroy(gameObject());
}

}  // namespace pelko
