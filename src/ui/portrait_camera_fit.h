// Keeps a perspective camera's portrait view whole on screens narrower than the portrait
// aspect: the vertical field of view widens so the view's width stays that of a
// `portraitAspect` screen, and nothing at the sides is cut off. On wider screens the camera
// keeps its own field of view.
#pragma once

#include "engine/component.h"

namespace engine {
class Camera;
}

namespace pelko {

class PortraitCameraFit : public engine::Component {
  public:
    float portraitAspect = 9.0f / 16.0f;  // width / height

  protected:
    void Awake() override;
    void Update() override;

  private:
    engine::Camera* camera_ = nullptr;
    float baseFieldOfView_ = 0.0f;
};

}  // namespace pelko
