// The collection's list: cells stacked from the top of the list's content, and a vertical
// drag that scrolls the content within the list area. The stack is laid out again after every
// frame's updates, so cells that size themselves later (made while the panel was still
// switched off) still line up.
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

  protected:
    void LateUpdate() override;

  private:
    float lastY_ = 0.0f;
};

}  // namespace pelko
