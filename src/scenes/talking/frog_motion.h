// The companion's motion: the small frog hops when its controller plays "Wave" or "Jump".
#pragma once

#include "engine/component.h"

namespace engine {
class Animator;
}

namespace pelko {

class FrogMotion : public engine::Component {
  public:
    engine::Animator* animator = nullptr;
    float groundY = 0.0f;

  protected:
    void Update() override;
};

}  // namespace pelko
