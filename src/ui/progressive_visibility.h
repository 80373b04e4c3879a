// Fades an interface image in and out (the dimmed background behind pop-ups): fully shown it
// catches touches, so nothing under it can be tapped; fully hidden it lets them through.
#pragma once

#include "engine/component.h"

namespace engine::ui {
class Image;
}

namespace pelko {

class ProgressiveVisibility : public engine::Component {
  public:
    // Alpha units per second.
    float velocity = 1.0f;
    float maxAlpha = 1.0f;
    float alpha = 0.0f;
    bool showing = false;
    bool animating = false;
    engine::ui::Image* image = nullptr;

    void Show() {
        showing = true;
        animating = true;
    }
    void Hide() {
        showing = false;
        animating = true;
    }

  protected:
    void Start() override;
    void Update() override;
};

}  // namespace pelko
