#include "engine/ui/ratio_fitter.h"

#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void RatioFitter::Apply() {
    auto* rect = gameObject().GetComponent<RectTransform>();
    if (rect == nullptr || ratio <= 0.0f) {
        return;
    }
    const glm::vec2 size = rect->CanvasRect().size();
    // The controlled side is set through the size delta, whatever its anchors stretch.
    if (mode == Mode::WidthControlsHeight) {
        rect->sizeDelta.y += size.x / ratio - size.y;
    } else {
        rect->sizeDelta.x += size.y * ratio - size.x;
    }
}

void RebuildLayout(GameObject& root) {
    if (auto* fitter = root.GetComponent<RatioFitter>()) {
        fitter->Apply();
    }
    for (GameObject* child : root.children()) {
        RebuildLayout(*child);
    }
}

}  // namespace engine::ui
