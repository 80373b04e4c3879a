// Counts frames in one-second windows of game time and keeps the lowest count, for a scene
// that checks how well the device keeps up.
#pragma once

#include <functional>

#include "engine/component.h"
#include "engine/task.h"

namespace pelko {

class FPScounter : public engine::Component {
  public:
    float endCounter = 0.0f;
    int frames = 0;
    int fps = 0;
    int minFPS = 1000;
    bool minSetted = false;

    [[nodiscard]] int GetFPS() const { return fps; }
    [[nodiscard]] int GetMinFPS() const { return minFPS; }
    // Calls `action` once with the lowest count, as soon as a first window has completed.
    // Run it with StartCoroutine.
    [[nodiscard]] engine::Task Performance(std::function<void(int)> action);

  protected:
    void Awake() override;
    void Update() override;
};

}  // namespace pelko
