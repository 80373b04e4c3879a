// A text element of the interface: UTF-8 text shown in its rectangle. (Its drawing comes with
// the renderer; until then it carries the text for the components that fill it.)
#pragma once

#include <string>

#include "engine/component.h"

namespace engine::ui {

class Text : public Component {
  public:
    std::string text;
    float fontSize = 36.0f;
};

}  // namespace engine::ui
