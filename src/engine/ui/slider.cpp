/*
 * Turns a touch's place along the slider into a value, and on each late update places the fill and
 * handle from the stored value, so values set in code show as well.
 */
#include "engine/ui/slider.h"

#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

// With a range of 2 to 10, a touch a quarter of the way along gives 4; a touch beyond either end
// counts as that end.
void Slider::SetFromPoint(glm::vec2 screenPoint) {
    const auto* rect = gameObject().GetComponent<RectTransform>();
    if (rect == nullptr) {
        return;
    }
    const Rect screen = rect->ScreenRect();
    const float width = screen.size().x;
    const float t =
        width > 0.0f ? std::clamp((screenPoint.x - screen.min.x) / width, 0.0f, 1.0f) : 0.0f;
    SetValue(minValue + t * (maxValue - minValue));
}

void Slider::LateUpdate() {
    const float t = normalizedValue();
    if (fillRect != nullptr) {
        fillRect->anchorMin = {0.0f, 0.0f};
        fillRect->anchorMax = {t, 1.0f};
        fillRect->sizeDelta = {0.0f, 0.0f};
        fillRect->anchoredPosition = {0.0f, 0.0f};
    }
    if (handleRect != nullptr) {
        handleRect->anchorMin = handleRect->anchorMax = {t, 0.5f};
        handleRect->anchoredPosition = {0.0f, 0.0f};
    }
}

}  // namespace engine::ui
