#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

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
        if (const auto* parentRect = object->GetComponent<RectTransform>()) {
            return RectIn(parentRect->CanvasRect());
        }
        if (const auto* canvas = object->GetComponent<Canvas>()) {
            return RectIn(canvas->rect());
        }
    }
    if (const auto* canvas = gameObject().GetComponent<Canvas>()) {
        return canvas->rect();
    }
    return RectIn(Rect{
        {0.0f, 0.0f},
        {static_cast<float>(input().screenWidth()), static_cast<float>(input().screenHeight())}});
}

Rect RectTransform::ScreenRect() const {
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    const float scale = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
    const Rect inCanvas = CanvasRect();
    return {inCanvas.min * scale, inCanvas.max * scale};
}

void RectTransform::Stretch() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    sizeDelta = glm::vec2(0.0f);
    anchoredPosition = glm::vec2(0.0f);
}

}  // namespace engine::ui
