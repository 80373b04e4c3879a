// The root of an interface: lays out its elements on a reference resolution (1080 x 1920 by
// default) and scales them to the screen, matching the width, the height or a blend of both.
// When the screen changes size it applies its layout rules again and tells those who asked.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

class Canvas : public Component {
  public:
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    // 0 matches the width, 1 the height, in between blends them (in log space).
    float matchWidthOrHeight = 0.5f;
    // Canvases draw in this order, low first.
    int sortingOrder = 0;
    // The layer the canvas draws on (0 to 31): a camera renders the canvases whose layer is in
    // its culling mask, so a capture can leave out the buttons drawn over the screen.
    int layer = 0;

    // Pixels per canvas unit on the current screen.
    [[nodiscard]] float scaleFactor() const;
    // The whole screen in canvas units.
    [[nodiscard]] Rect rect() const;
    [[nodiscard]] glm::vec2 screenSize() const;

    // Runs `call` each time the screen changes size, for as long as `owner` lives: for layout
    // that is worked out once rather than every frame.
    void OnScreenResized(ComponentHandle owner, std::function<void()> call);

  protected:
    void Awake() override;
    void Update() override;

  private:
    struct ResizeListener {
        ComponentHandle owner;
        std::function<void()> call;
    };
    glm::vec2 lastScreen_{0.0f};
    std::vector<ResizeListener> resizeListeners_;
};

}  // namespace engine::ui
