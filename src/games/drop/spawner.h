// Releases copies of its templates at random times along one edge of the play field and sends
// each across it. Difficulty d = puntos - puntosAcumulados shortens the release interval and
// speeds the objects up; a lost life takes part of it back.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/templates.h"

namespace engine {
class Camera;
}

namespace pelko {

class Spawner : public engine::Component {
  public:
    enum class Direction : std::int32_t { DOWN = 0, LEFT = 1, RIGHT = 2 };

    Spawner();

    engine::Camera* gameCamera = nullptr;
    // Each template builds an object carrying a Spawneable.
    std::vector<std::shared_ptr<const engine::Template>> spawneables;
    bool increaseVelocity = true;
    float spawnedBaseVelocity = 3.0f;
    float maxTimeRangeToSpawn = 1.0f;
    float minTimeRangeToSpawn = 0.1f;
    Direction direction = Direction::DOWN;
    float angle = 0.0f;  // degrees
    bool isRotable = true;
    bool withScreenLimits = true;
    float minPointToAppear = 0.0f;
    float maxPointToAppear = 0.0f;
    float to = 0.0f;
    float separationFromLimits = 0.2f;
    float nextSpawn = 0.0f;
    float limitPointsToAcelerateSpawn = 4000.0f;
    float limitPointsToIncreaseSpeed = 400.0f;
    bool isOn = false;
    bool isStopped = false;
    float stopSpawnTime = 0.0f;
    std::int32_t puntos = 0;
    std::int32_t puntosAcumulados = 0;

    void AddPoints(std::int32_t n);
    void TakeLife();
    void StartSpawner();
    void StopSpawner();

    // The interval drawn for the next release, from the current difficulty.
    void NextSpawn();
    // The field's extent from the camera and the screen; done on the first frame and again
    // whenever the screen changes size.
    void SetUp();

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void Release();
    int setUpWidth_ = 0;
    int setUpHeight_ = 0;
};

}  // namespace pelko
