// The companion's motion beyond its clips: the frog blinks now and then (its closed-eyes pose
// laid over the clip); the frog made of spheres, used when its model cannot be read, hops
// when its controller plays "Wave" or "Jump".
#pragma once

#include "engine/component.h"

namespace engine {
class Animator;
class ModelInstance;
}  // namespace engine

namespace pelko {

class FrogMotion : public engine::Component {
  public:
    engine::Animator* animator = nullptr;
    // The modelled frog; null for the frog made of spheres.
    engine::ModelInstance* model = nullptr;
    float groundY = 0.0f;

    [[nodiscard]] float eyeOpenness() const { return eyeOpenness_; }

  protected:
    void Update() override;

  private:
    float nextBlinkAt_ = 1.7f;
    unsigned blinks_ = 0;
    float eyeOpenness_ = 1.0f;
};

}  // namespace pelko
