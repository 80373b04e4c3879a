// A coloured rectangle of the interface, with an optional radial fill; it catches touches
// unless told not to.
#pragma once

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/component.h"
#include "engine/render/render_list.h"
#include "engine/ui/sprite.h"

namespace engine {
class RuntimeTexture;
}

namespace engine::ui {

class Image : public Component {
  public:
    Color color;
    // Shown tinted by `color`; without one the image is the plain colour.
    std::optional<Sprite> sprite;
    // A picture made at run time (a camera's frame); shown in place of `sprite` when set.
    std::shared_ptr<const RuntimeTexture> runtimeTexture;
    bool raycastTarget = true;
    bool radialFill = false;
    // The ellipse inside the rectangle instead of the whole rectangle.
    bool round = false;

    [[nodiscard]] float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

  private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine::ui
