// What the game's panels share: filling a label that may be missing, and a button that calls
// one of its panel's methods for as long as the panel lives.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace pelko::drop {

inline void SetText(engine::ui::Text* text, const std::string& value) {
    if (text != nullptr) {
        text->text = value;
    }
}

template <class Panel>
void OnClick(engine::ui::Button* button, Panel& panel, void (Panel::*method)()) {
    if (button == nullptr) {
        return;
    }
    button->onClick.push_back([owner = panel.template HandleAs<Panel>(), method] {
        if (Panel* live = owner.Get()) {
            (live->*method)();
        }
    });
}

}  // namespace pelko::drop
