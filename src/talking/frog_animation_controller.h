// A companion character that joins in: it fires, on its own animation controller, the
// partner trigger that the touch reactions announce on the bus.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class Animator;
}

namespace pelko {

class FrogAnimationController : public engine::Component {
  public:
    FrogAnimationController();
    // A handle: the companion's controller may go before the companion does.
    engine::Handle<engine::Animator> _animator;

    void AnimationMultiple(const std::string& trigger);

  protected:
    void Awake() override;
};

}  // namespace pelko
