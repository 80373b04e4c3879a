// Shows the arrows of a sideways-scrolling row of buttons only where there is more to see: the
// left one is hidden at the left end, the right one at the right end.
#pragma once

#include "engine/component.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class ScrollRect;
}

namespace pelko::PelkoDance {

class ButtonScrollController : public engine::Component {
  public:
    engine::GameObject* ArrowLeft = nullptr;
    engine::GameObject* ArrowRight = nullptr;
    engine::ui::ScrollRect* scrollRect = nullptr;

  protected:
    void Start() override;
    void Update() override;
};

}  // namespace pelko::PelkoDance
