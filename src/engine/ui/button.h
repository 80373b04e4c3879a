// A button: handlers for clicks and for the finger going down, up and off it; it shows its
// pressed colour while held.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/render/render_list.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/sprite.h"

namespace engine::ui {

class Image;

class Button : public Component, public PointerHandler {
  public:
    std::vector<std::function<void()>> onClick;
    std::vector<std::function<void()>> onPointerDown;
    std::vector<std::function<void()>> onPointerUp;
    std::vector<std::function<void()>> onPointerExit;
    bool interactable = true;
    // Multiplies the image's colour while the button is held.
    Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    // Shown instead of the image's sprite while the button is held.
    std::optional<Sprite> pressedSprite;

    [[nodiscard]] bool pressed() const { return pressed_; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;

  private:
    void SetPressed(bool pressed);
    bool pressed_ = false;
    Color released_;
    std::optional<Sprite> releasedSprite_;
};

}  // namespace engine::ui
