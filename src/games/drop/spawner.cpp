/*
 * Times and aims the release of objects into the field. SetUp turns the camera's view into a range
 * of starting points and an end position, NextSpawn draws the time of the next release, and Update
 * calls Release once that time has passed. Release places a copy of a random template and hands it
 * its course through Spawneable::MoveTo; from there the object moves itself.
 */
#include "games/drop/spawner.h"

#include "core/event_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "games/drop/spawneable.h"

namespace pelko {

Spawner::Spawner() {
    Handles<&Spawner::AddPoints>("AddPoints");
    Handles<&Spawner::TakeLife>("TakeLife");
    Handles<&Spawner::StartSpawner>("StartSpawner");
    Handles<&Spawner::StopSpawner>("StopSpawner");
}

void Spawner::Awake() {
    EventManager& bus = EventManager::Manager();
    bus.Listen(this, Evento::ADD_POINTS);
    bus.Listen(this, Evento::TAKE_LIFE);
    bus.Listen(this, Evento::START_SPAWNER);
    bus.Listen(this, Evento::STOP_SPAWNER);
}

void Spawner::Start() {
    SetUp();
}

void Spawner::SetUp() {
    const int width = input().screenWidth();
    const int height = input().screenHeight();
    // Stored before the early return, so that without a camera Update does not call SetUp again in
    // each frame, but waits for the screen size to change.
    setUpWidth_ = width;
    setUpHeight_ = height;
    if (gameCamera == nullptr || height <= 0) {
        return;
    }
    const float h = gameCamera->orthographicSize;
    // Half the view's width, from its half height h and the screen's shape: h = 5 on 1920 by 1080
    // gives about 8.9. Falling objects then end at -7.5, beyond the lower edge at -5.
    const float w = h / static_cast<float>(height) * static_cast<float>(width);
    if (direction == Direction::DOWN) {
        to = -1.5f * h;
        if (withScreenLimits) {
            maxPointToAppear = w - separationFromLimits;
            minPointToAppear = -maxPointToAppear;
        }
    } else {
        to = direction == Direction::LEFT ? -1.5f * w : 1.5f * w;
        if (withScreenLimits) {
            maxPointToAppear = h - separationFromLimits;
            minPointToAppear = -maxPointToAppear;
        }
    }
}

void Spawner::NextSpawn() {
    float upper = maxTimeRangeToSpawn;
    if (increaseVelocity) {
        const std::int32_t d = puntos - puntosAcumulados;
        // With the default ranges and limit, the longest wait is 1.2 seconds at d = 0, 0.95 at d =
        // 1000 and 0.2 from 2000 on.
        upper = d < 2000
                    ? maxTimeRangeToSpawn + 2.0f * minTimeRangeToSpawn -
                          maxTimeRangeToSpawn * static_cast<float>(d) / limitPointsToAcelerateSpawn
                    : 2.0f * minTimeRangeToSpawn;
    }
    nextSpawn = time().time() + engine().random().Range(minTimeRangeToSpawn, upper);
}

void Spawner::Update() {
    if (input().screenWidth() != setUpWidth_ || input().screenHeight() != setUpHeight_) {
        SetUp();
    }
    if (isOn && time().time() > nextSpawn) {
        Release();
    } else if (!isOn && isStopped && stopSpawnTime < time().time()) {
        // Sent once per stop, 0.1 seconds or more after StopSpawner; clearing isStopped keeps it
        // from repeating, and a StartSpawner in between cancels it.
        EventManager::Manager().Send(Evento::STOP_SPAWNEABLE);
        isStopped = false;
    }
}

void Spawner::Release() {
    // Drawn first, so the returns below for an empty list or a null template still wait a full
    // interval before the next try.
    NextSpawn();
    engine::Random& random = engine().random();
    const glm::vec3 own = transform().position();
    const float along = random.Range(minPointToAppear, maxPointToAppear);
    const glm::vec3 position = direction == Direction::DOWN ? glm::vec3(along, own.y, own.z)
                                                            : glm::vec3(own.x, along, own.z);
    float v = spawnedBaseVelocity;
    if (increaseVelocity) {
        const std::int32_t d = puntos - puntosAcumulados;
        // With a base of 3 and d = 400 the sum is 3 + 1 plus a random part of up to 3, so between
        // 4 and 7.
        v = random.Range(0.0f, spawnedBaseVelocity) +
            (spawnedBaseVelocity + static_cast<float>(d) / limitPointsToIncreaseSpeed);
    }
    if (spawneables.empty()) {
        return;
    }
    const int index = random.Range(0, static_cast<int>(spawneables.size()));
    const engine::Template* chosen = spawneables[static_cast<std::size_t>(index)].get();
    if (chosen == nullptr) {
        return;
    }
    engine::GameObject& copy = chosen->Instantiate(engine(), position);
    if (auto* spawneable = copy.GetComponent<Spawneable>()) {
        spawneable->MoveTo(direction, angle, to, v, isRotable);
    } else {
        engine::log::Warning("Template " + chosen->name() + " makes no Spawneable");
    }
}

void Spawner::StartSpawner() {
    isOn = true;
    isStopped = false;
    // The first interval of a game is drawn from that game's difficulty, which starts at 0.
    puntos = 0;
    // Needs puntos cleared first, as the interval depends on it.
    NextSpawn();
}

void Spawner::StopSpawner() {
    isStopped = true;
    isOn = false;
    puntosAcumulados = 0;
    stopSpawnTime = time().time() + 0.1f;
}

void Spawner::AddPoints(std::int32_t n) {
    puntos += n;
}

void Spawner::TakeLife() {
    puntosAcumulados = (puntos - puntosAcumulados) / 2;
}

}  // namespace pelko
