// The companion until its real model arrives: a small frog that hops when its controller
// plays "Wave" or "Jump".
#pragma once

#include "engine/component.h"

namespace engine {
class Animator;
}

namespace pelko {

class FrogStandIn : public engine::Component {
  public:
    engine::Animator* animator = nullptr;
    float groundY = 0.0f;

  protected:
    void Update() override;
};

}  // namespace pelko
