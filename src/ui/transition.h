// The scene curtain: sized to cover the screen, it slides one screen width to the right when
// the scene starts (TRANSITION_IN) and back over the screen before the scene is left
// (TRANSITION_OUT, which hides the banner first). Its MoveUIelement's events say what the
// arrivals raise; a scene that is left through the curtain sets the return's finalEvent to
// EXIT (see AddExitCurtain).
#pragma once

#include "engine/component.h"

namespace engine::ui {
class RectTransform;
}

namespace pelko {

class MoveUIelement;

class Transition : public engine::Component {
  public:
    Transition();

    // The screen's root layout rectangle.
    engine::ui::RectTransform* canvas = nullptr;
    engine::ui::RectTransform* myTransform = nullptr;
    MoveUIelement* move = nullptr;

    void TransitionIn();
    void TransitionOut();
    // The screen changed size: the curtain covers the new screen, and one resting off to the
    // side stays just off it.
    void OnScreenResized();

  protected:
    void Awake() override;

  private:
    void FitToCanvas();
};

}  // namespace pelko
