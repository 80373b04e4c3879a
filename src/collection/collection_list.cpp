/*
 * Places the list's cells under one another and scrolls their container by the pointer's travel.
 * LateUpdate renews the content's height, which OnDrag then uses to limit the scroll, while lastY_
 * carries the pointer's height from one event to the next.
 */
#include "collection/collection_list.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace pelko {

void LayoutCollectionList(engine::GameObject& content) {
    float top = 0.0f;
    for (engine::GameObject* child : content.children()) {
        auto* rect = child->GetComponent<engine::ui::RectTransform>();
        if (rect == nullptr || !child->activeSelf()) {
            continue;
        }
        // Anchors and pivot sit at the top centre and y grows upwards, so cells 100 and 80 high
        // land at 0 and -100, and the content becomes 180 high.
        rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
        rect->pivot = {0.5f, 1.0f};
        rect->anchoredPosition = {0.0f, -top};
        top += rect->sizeDelta.y;
    }
    if (auto* rect = content.GetComponent<engine::ui::RectTransform>()) {
        rect->sizeDelta.y = top;
    }
}

void CollectionScroll::LateUpdate() {
    if (content != nullptr) {
        LayoutCollectionList(content->gameObject());
    }
}

void CollectionScroll::OnPointerDown(const engine::ui::PointerEvent& event) {
    lastY_ = event.position.y;
}

void CollectionScroll::OnDrag(const engine::ui::PointerEvent& event) {
    auto* view = gameObject().GetComponent<engine::ui::RectTransform>();
    if (content == nullptr || view == nullptr) {
        return;
    }
    const auto* canvas = gameObject().GetComponentInParent<engine::ui::Canvas>();
    const float scale = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
    // Pointer travel is divided by the canvas scale: 30 at scale 2 moves the content by 15.
    const float moved = (event.position.y - lastY_) / scale;
    lastY_ = event.position.y;
    // Content hangs from the top of the view; dragging up shows what is further down.
    const float range =
        std::max(0.0f, content->CanvasRect().size().y - view->CanvasRect().size().y);
    // Content 900 high in a view of 600 scrolls from 0 to 300; content shorter than the view has
    // range 0 and stays at the top.
    content->anchoredPosition.y = std::clamp(content->anchoredPosition.y + moved, 0.0f, range);
}

}  // namespace pelko
