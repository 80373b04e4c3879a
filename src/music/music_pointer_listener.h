// Sits on one piano key: a finger going down on it asks for the key's note.
#pragma once

#include "engine/component.h"
#include "engine/ui/pointer_handler.h"

namespace pelko::PelkoMusic {

class MusicPointerListener : public engine::Component, public engine::ui::PointerHandler {
  public:
    int key = 1;

    void OnPointerDown(const engine::ui::PointerEvent& event) override;
};

}  // namespace pelko::PelkoMusic
