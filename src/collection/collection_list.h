// The collection's list: cells stacked from the top of the list's content, and a vertical
// drag that scrolls the content within the list area.
#pragma once

#include "engine/component.h"
#include "engine/ui/pointer_handler.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
}

namespace pelko {

// Stacks the active children of `content` top to bottom, each at its own height, and makes
// the content as tall as they are together.
void LayoutCollectionList(engine::GameObject& content);

class CollectionScroll : public engine::Component, public engine::ui::PointerHandler {
  public:
    engine::ui::RectTransform* content = nullptr;

    void OnPointerDown(const engine::ui::PointerEvent& event) override;
    void OnDrag(const engine::ui::PointerEvent& event) override;
    [[nodiscard]] bool TakesDragsFromChildren() const override { return true; }

  private:
    float lastY_ = 0.0f;
};

}  // namespace pelko
