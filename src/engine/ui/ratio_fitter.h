// Keeps an element's width and height in a ratio (width / height): the height follows the
// width, or the width the height. Applied each frame after the updates, or at once through
// RebuildLayout.
#pragma once

#include "engine/component.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class RatioFitter : public Component {
  public:
    enum class Mode { WidthControlsHeight, HeightControlsWidth };
    Mode mode = Mode::WidthControlsHeight;
    float ratio = 1.0f;  // width / height

    void Apply();

  protected:
    void LateUpdate() override { Apply(); }
};

// Applies every layout rule below `root` now, parents before children.
void RebuildLayout(GameObject& root);

}  // namespace engine::ui
