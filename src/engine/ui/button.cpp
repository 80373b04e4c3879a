/*
 * Turns pointer events into a pressed look and handler calls. Down, up and exit change the look
 * first and then run their handlers, so a handler already sees the new state; an event that
 * arrives while the button isn't interactable does nothing.
 */
#include "engine/ui/button.h"

#include "engine/game_object.h"
#include "engine/ui/image.h"

namespace engine::ui {
namespace {
void Run(const std::vector<std::function<void()>>& handlers) {
    // Copy: a handler may add or remove handlers.
    const auto copy = handlers;
    for (const auto& handler : copy) {
        if (handler) {
            handler();
        }
    }
}
}  // namespace

void Button::SetPressed(bool pressed) {
    // A repeated press must stop here, or the tinted colour would be saved as the released one.
    if (pressed == pressed_) {
        return;
    }
    pressed_ = pressed;
    if (auto* image = gameObject().GetComponent<Image>()) {
        if (pressed) {
            released_ = image->color;
            // A red of 0.5 under the default tint of 0.78 shows as 0.39.
            image->color = {released_.r * pressedTint.r, released_.g * pressedTint.g,
                            released_.b * pressedTint.b, released_.a * pressedTint.a};
            if (pressedSprite) {
                releasedSprite_ = image->sprite;
                image->sprite = pressedSprite;
            }
        } else {
            image->color = released_;
            if (pressedSprite) {
                image->sprite = releasedSprite_;
            }
        }
    }
}

void Button::OnPointerDown(const PointerEvent&) {
    if (!interactable) {
        return;
    }
    SetPressed(true);
    Run(onPointerDown);
}

void Button::OnPointerUp(const PointerEvent&) {
    if (!interactable) {
        return;
    }
    // Changes nothing if the finger has already left, but the handlers below still run.
    SetPressed(false);
    Run(onPointerUp);
}

void Button::OnPointerClick(const PointerEvent&) {
    if (interactable) {
        Run(onClick);
    }
}

void Button::OnPointerExit(const PointerEvent&) {
    if (!interactable) {
        return;
    }
    SetPressed(false);
    Run(onPointerExit);
}

}  // namespace engine::ui
