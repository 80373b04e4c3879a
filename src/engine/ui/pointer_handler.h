// What an interface element that answers touches implements. The event system calls these on
// the components of the element a finger went down on.
#pragma once

#include <glm/vec2.hpp>

namespace engine::ui {

struct PointerEvent {
    int fingerId = 0;
    glm::vec2 position{0.0f};  // screen pixels from the bottom-left
};

class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    // Down and up on this element with the finger still over it.
    virtual void OnPointerClick(const PointerEvent&) {}
    // The finger that went down here moved off it.
    virtual void OnPointerExit(const PointerEvent&) {}
    // The finger that went down here moved (on or off it).
    virtual void OnDrag(const PointerEvent&) {}
    // Elements that scroll take drags that begin on their children.
    [[nodiscard]] virtual bool TakesDragsFromChildren() const { return false; }
};

}  // namespace engine::ui
