/*
 * Resolves anchors, pivot and size into rectangles, first in canvas units and then in screen
 * pixels. Rotation and scale stay out of those rectangles; ScreenMatrix carries them separately,
 * and ScreenContains combines the two for hit tests. Everything is recomputed from the ancestors
 * on each call.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>
#include <glm/matrix.hpp>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

// Anchors pick a span of the parent, and the offsets then move its edges. In a parent 100 wide,
// with anchors and pivot at 0.5, a position of 10 and a size delta of 20, the span is 50..50, the
// offsets are 0 and 20, and the result is 50..70.
Rect RectTransform::RectIn(const Rect& parent) const {
    const glm::vec2 parentSize = parent.size();
    const glm::vec2 anchoredMin = parent.min + anchorMin * parentSize;
    const glm::vec2 anchoredMax = parent.min + anchorMax * parentSize;
    const glm::vec2 offsetMin = anchoredPosition - sizeDelta * pivot;
    const glm::vec2 offsetMax = anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot);
    return {anchoredMin + offsetMin, anchoredMax + offsetMax};
}

Rect RectTransform::CanvasRect() const {
    for (const GameObject* object = gameObject().parent(); object != nullptr;
         object = object->parent()) {
        // Tested before the canvas, so an ancestor holding both passes on its own CanvasRect.
        // Ancestors with neither are skipped.
        if (const auto* parentRect = object->GetComponent<RectTransform>()) {
            return RectIn(parentRect->CanvasRect());
        }
        if (const auto* canvas = object->GetComponent<Canvas>()) {
            return RectIn(canvas->rect());
        }
    }
    // A canvas with no rectangle or canvas above it fills the screen, whatever its own anchors
    // say.
    if (const auto* canvas = gameObject().GetComponent<Canvas>()) {
        return canvas->rect();
    }
    return RectIn(Rect{
        {0.0f, 0.0f},
        {static_cast<float>(input().screenWidth()), static_cast<float>(input().screenHeight())}});
}

Rect RectTransform::ScreenRect() const {
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    // Without a canvas, CanvasRect falls back to screen pixels, hence a scale of 1.
    const float scale = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
    const Rect inCanvas = CanvasRect();
    return {inCanvas.min * scale, inCanvas.max * scale};
}

namespace {

// This element's own rotation and scale about its pivot, in screen pixels; the identity for
// an upright element at scale 1.
glm::mat3 PivotMatrix(const RectTransform& rect) {
    const Transform& transform = rect.gameObject().transform();
    // The turn in the screen plane is read from where the local x axis ends up: a quarter turn
    // gives (0, 1), an angle of 90 degrees.
    const glm::vec3 axis = transform.localRotation * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec2 scale{transform.localScale.x, transform.localScale.y};
    // Returns an exact identity, which ScreenContains can compare against without a tolerance.
    if (axis.y == 0.0f && axis.x > 0.0f && scale == glm::vec2(1.0f)) {
        return glm::mat3(1.0f);
    }
    const float angle = std::atan2(axis.y, axis.x);
    const Rect screen = rect.ScreenRect();
    const glm::vec2 pivot = screen.min + rect.pivot * screen.size();
    const float c = std::cos(angle), s = std::sin(angle);
    // Column-major: translate(pivot) * rotate * scale * translate(-pivot).
    const glm::mat3 linear{c * scale.x, s * scale.x, 0.0f, -s * scale.y, c * scale.y,
                           0.0f,        0.0f,        0.0f, 1.0f};
    glm::mat3 toPivot(1.0f), fromPivot(1.0f);
    toPivot[2] = glm::vec3(pivot, 1.0f);
    fromPivot[2] = glm::vec3(-pivot, 1.0f);
    return toPivot * linear * fromPivot;
}

}  // namespace

glm::mat3 RectTransform::ScreenMatrix() const {
    glm::mat3 matrix = PivotMatrix(*this);
    for (const GameObject* object = gameObject().parent(); object != nullptr;
         object = object->parent()) {
        if (const auto* parentRect = object->GetComponent<RectTransform>()) {
            // Ancestors multiply on the left, so the element's own turn applies first and the
            // outermost one last.
            matrix = PivotMatrix(*parentRect) * matrix;
        }
    }
    return matrix;
}

bool RectTransform::ScreenContains(glm::vec2 screenPoint) const {
    const glm::mat3 matrix = ScreenMatrix();
    if (matrix == glm::mat3(1.0f)) {
        return ScreenRect().Contains(screenPoint);
    }
    // Takes the point back into the unrotated layout rather than turning the rectangle, which
    // needs non-zero scales up the chain.
    const glm::vec3 local = glm::inverse(matrix) * glm::vec3(screenPoint, 1.0f);
    return ScreenRect().Contains(glm::vec2(local));
}

// With anchors on opposite corners and zero offsets, RectIn returns the parent's rectangle for any
// pivot.
void RectTransform::Stretch() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    sizeDelta = glm::vec2(0.0f);
    anchoredPosition = glm::vec2(0.0f);
}

}  // namespace engine::ui
