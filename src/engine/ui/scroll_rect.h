// A horizontal scroll view: dragging anywhere on it (its children's buttons included) moves
// its content sideways within its viewport. The normalised position runs from 0 (the left
// end in view) to 1 (the right end).
#pragma once

#include "engine/component.h"
#include "engine/ui/pointer_handler.h"

namespace engine::ui {

class RectTransform;

class ScrollRect : public Component, public PointerHandler {
  public:
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // its own rectangle when not set

    [[nodiscard]] float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float position);

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    [[nodiscard]] bool TakesDragsFromChildren() const override { return true; }

  private:
    [[nodiscard]] float Range() const;  // how far the content can move, in canvas units
    [[nodiscard]] float Scale() const;
    float lastX_ = 0.0f;
};

// Clips what is drawn below its object to its rectangle.
class Mask : public Component {};

}  // namespace engine::ui
