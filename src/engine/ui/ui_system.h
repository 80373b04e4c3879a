// The interface as a whole: the draw order of every canvas's elements (canvases by sorting
// order, then depth first, parents before children, siblings in order), the render list built
// from it, and hit tests that walk the same order backwards so the element drawn on top gets
// the touch; an element whose image catches touches blocks those below it.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/render/render_list.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace engine::ui {

class PointerHandler;

// Active interface objects in draw order.
[[nodiscard]] std::vector<GameObject*> DrawOrder(Engine& engine);
// The same for the canvases on the given layers only.
[[nodiscard]] std::vector<GameObject*> DrawOrder(Engine& engine, std::uint32_t layers);
[[nodiscard]] RenderList BuildRenderList(Engine& engine, Color clear);
// Only the canvases whose layer bit is in `layers` (a camera's culling mask), without the
// diagnostic labels: what a capture of that camera shows.
[[nodiscard]] RenderList BuildCameraRenderList(Engine& engine, Color clear, std::uint32_t layers);
// The topmost object whose image catches touches at `screenPoint`, or nullptr.
[[nodiscard]] GameObject* HitTest(Engine& engine, glm::vec2 screenPoint);
// Draws a text label in a screen rectangle (pixels from the bottom-left) for this frame only,
// above everything else: for diagnostics such as a frame-rate display.
void Label(Engine& engine, glm::vec2 min, glm::vec2 max, std::string text, float pixelSize,
           Color color, TextAlignment alignment = TextAlignment::Left);

// The handler on `object` or its nearest ancestor that has one.
[[nodiscard]] PointerHandler* HandlerFor(GameObject* object, GameObject** owner = nullptr);

// Turns the frame's touches into pointer events on interface elements. One per scene.
class EventSystem : public Component {
  public:
    // True when a touch at `screenPoint` would land on the interface.
    [[nodiscard]] bool IsPointerOverUi(glm::vec2 screenPoint) const;

  protected:
    void Update() override;

  private:
    struct Press {
        int fingerId = 0;
        GameObject* owner = nullptr;
        bool exited = false;
        // The element that scrolls when this finger drags (the owner itself, or a scroll view
        // it lies in); a drag past `kDragThreshold` hands the press over to it.
        GameObject* dragOwner = nullptr;
        glm::vec2 start{0.0f};
    };
    std::vector<Press> presses_;
    static constexpr float kDragThreshold = 12.0f;  // pixels
};

}  // namespace engine::ui
