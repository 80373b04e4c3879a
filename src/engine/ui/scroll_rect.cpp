/*
 * Keeps the content's anchored x between minus the range and zero, and turns finger movement in
 * pixels into canvas units; a press must record the finger's x before the first drag, which
 * measures from it.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

float ScrollRect::Scale() const {
    const auto* canvas = gameObject().GetComponentInParent<Canvas>();
    return canvas != nullptr ? canvas->scaleFactor() : 1.0f;
}

float ScrollRect::Range() const {
    const RectTransform* view =
        viewport != nullptr ? viewport : gameObject().GetComponent<RectTransform>();
    if (content == nullptr || view == nullptr) {
        return 0.0f;
    }
    return std::max(0.0f, content->CanvasRect().size().x - view->CanvasRect().size().x);
}

// With content 1000 wide in a view of 400 the range is 600, so an anchored x of -150 reads as
// 0.25. Content that fits has a range of 0 and reads as 0, which avoids the division.
float ScrollRect::horizontalNormalizedPosition() const {
    const float range = Range();
    return range > 0.0f && content != nullptr
               ? std::clamp(-content->anchoredPosition.x / range, 0.0f, 1.0f)
               : 0.0f;
}

void ScrollRect::SetHorizontalNormalizedPosition(float position) {
    if (content != nullptr) {
        content->anchoredPosition.x = -std::clamp(position, 0.0f, 1.0f) * Range();
    }
}

void ScrollRect::OnPointerDown(const PointerEvent& event) {
    lastX_ = event.position.x;
}

void ScrollRect::OnDrag(const PointerEvent& event) {
    if (content == nullptr) {
        return;
    }
    const float moved = (event.position.x - lastX_) / Scale();
    lastX_ = event.position.x;
    content->anchoredPosition.x = std::clamp(content->anchoredPosition.x + moved, -Range(), 0.0f);
}

}  // namespace engine::ui
