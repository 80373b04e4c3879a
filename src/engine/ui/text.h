// A text element of the interface: UTF-8 text shown in its rectangle.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/render/render_list.h"

namespace engine::ui {

class Text : public Component {
  public:
    std::string text;
    // In canvas units; the canvas scales it to pixels.
    float fontSize = 36.0f;
    Color color{0.1f, 0.1f, 0.1f, 1.0f};
    TextAlignment alignment = TextAlignment::Center;
    VerticalAlignment verticalAlignment = VerticalAlignment::Middle;
};

}  // namespace engine::ui
