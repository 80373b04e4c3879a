// The rectangle of an interface element, placed in its parent's rectangle by anchors, a pivot,
// an anchored position and a size delta, all in canvas units (the canvas scales them to
// pixels). Origin at the bottom-left. The object's transform rotates (about z) and scales the
// element about its pivot, and with it everything inside it; layout itself ignores both.
#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/component.h"

namespace engine::ui {

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    [[nodiscard]] glm::vec2 size() const { return max - min; }
    [[nodiscard]] glm::vec2 center() const { return (min + max) * 0.5f; }
    [[nodiscard]] bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
};

class RectTransform : public Component {
  public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    // This element's rectangle in canvas units, from the parent's rectangle.
    [[nodiscard]] Rect RectIn(const Rect& parent) const;
    // The rectangle in canvas units, walking up to the canvas.
    [[nodiscard]] Rect CanvasRect() const;
    // The rectangle in screen pixels, as laid out (before any rotation or scale).
    [[nodiscard]] Rect ScreenRect() const;
    // Maps points of ScreenRect() to where they are drawn on the screen: the rotations and
    // scales of this element and its ancestors about their pivots.
    [[nodiscard]] glm::mat3 ScreenMatrix() const;
    // True when the element, as drawn, covers this screen point.
    [[nodiscard]] bool ScreenContains(glm::vec2 screenPoint) const;

    // Fills the parent: anchors at the corners, no size delta.
    void Stretch();
};

}  // namespace engine::ui
