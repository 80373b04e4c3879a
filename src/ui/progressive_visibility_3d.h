// Fades the material colour of a 3D mesh in and out; ShowAndHide flashes it up and fades it
// out again. The renderer's own material is faded: a shared one is copied first, so others
// that share it keep their colour.
#pragma once

#include "engine/component.h"

namespace engine {
class MeshRenderer;
}

namespace pelko {

class ProgressiveVisibility3D : public engine::Component {
  public:
    float velocity = 2.0f;
    float maxAlpha = 1.0f;
    bool setActiveFalseOn0 = false;
    // A fade-in jumps to maxAlpha on its first frame.
    bool showInstant = false;
    float alpha = 0.0f;
    bool showing = false;
    bool animating = false;
    // Once set, every fade-in is followed by a fade-out.
    bool showHide = false;
    engine::MeshRenderer* meshRenderer = nullptr;

    void Show() {
        showing = true;
        animating = true;
    }
    void Hide() {
        showing = false;
        animating = true;
    }
    void ShowAndHide() {
        showing = true;
        animating = true;
        showHide = true;
    }

  protected:
    void Start() override;
    void Update() override;

  private:
    void WriteAlpha();
};

}  // namespace pelko
