// The waltz, made procedurally while the animator is in "Vals": one pass of the state is one
// bar, the figure dips on the first beat and rises on the other two, sways from side to side
// and turns a little, swinging its arms in turn. It runs after the figure's own motion and
// adds to it, so the blinking and breathing carry on.
#pragma once

#include "engine/component.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace pelko {

class DanceMotion : public engine::Component {
  public:
    engine::Animator* animator = nullptr;
    engine::GameObject* leftArm = nullptr;
    engine::GameObject* rightArm = nullptr;
    engine::GameObject* head = nullptr;

    // How far into the dance the figure is, 0 at rest to 1 dancing; it eases in and out so
    // starting and stopping never jump.
    [[nodiscard]] float amount() const { return amount_; }

  protected:
    void LateUpdate() override;

  private:
    float amount_ = 0.0f;
    float bars_ = 0.0f;
};

}  // namespace pelko
