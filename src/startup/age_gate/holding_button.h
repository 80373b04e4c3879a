// A button that repeats its action every frame while it is held, tinted while pressed.
#pragma once

#include "engine/component.h"
#include "engine/render/render_list.h"
#include "engine/scene_event.h"
#include "engine/ui/pointer_handler.h"

namespace engine::ui {
class Image;
}

namespace pelko::AgeGate {

// The pointer callbacks only change isActive and the tint; the action itself is raised from
// Update.
class HoldingButton : public engine::Component, public engine::ui::PointerHandler {
  public:
    engine::SceneEvent<> eventButton;
    engine::Color pressColor{0.8f, 0.8f, 0.8f, 1.0f};
    // Start overwrites this with the image's own colour, so a value set earlier lasts only when
    // there is no image.
    engine::Color baseColor;
    bool isActive = false;
    // May be set beforehand to tint another object's image; left null, Awake looks on this object.
    // Without one the button works untinted.
    engine::ui::Image* image = nullptr;

    void OnPointerDown(const engine::ui::PointerEvent& event) override;
    void OnPointerUp(const engine::ui::PointerEvent& event) override;
    void OnPointerExit(const engine::ui::PointerEvent& event) override;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void Release();
};

}  // namespace pelko::AgeGate
