/*
 * Turns a held pointer into a repeated event: a press sets isActive, Update raises eventButton
 * while it is set, and lifting or leaving clears it.
 */
#include "startup/age_gate/holding_button.h"

#include "engine/game_object.h"
#include "engine/ui/image.h"

namespace pelko::AgeGate {

void HoldingButton::Awake() {
    if (image == nullptr) {
        image = gameObject().GetComponent<engine::ui::Image>();
    }
}

void HoldingButton::Start() {
    if (image != nullptr) {
        // Taken before any press tints the image, so Release has the right colour to restore.
        baseColor = image->color;
    }
}

void HoldingButton::OnPointerDown(const engine::ui::PointerEvent&) {
    isActive = true;
    if (image != nullptr) {
        image->color = pressColor;
    }
}

void HoldingButton::OnPointerUp(const engine::ui::PointerEvent&) {
    Release();
}
void HoldingButton::OnPointerExit(const engine::ui::PointerEvent&) {
    Release();
}

// Also runs when a pointer leaves without having pressed, which just repaints baseColor.
void HoldingButton::Release() {
    isActive = false;
    if (image != nullptr) {
        image->color = baseColor;
    }
}

void HoldingButton::Update() {
    if (isActive) {
        // The rate follows the frame rate, so the listener must limit its own steps.
        eventButton.Invoke();
    }
}

}  // namespace pelko::AgeGate
