// Keeps an element's width and height in a ratio (width / height): the height follows the
// width, or the width the height. Applied each frame after the updates, or at once through
// RebuildLayout.
#pragma once

#include "engine/component.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class AspectRatioFitter : public Component {
  public:
    enum class Mode { WidthControlsHeight, HeightControlsWidth };
    Mode aspectMode = Mode::WidthControlsHeight;
    float aspectRatio = 1.0f;

    void Apply();

  protected:
    void LateUpdate() override { Apply(); }
};

// Applies every layout rule below `root` now, parents before children.
void RebuildLayout(GameObject& root);

}  // namespace engine::ui
