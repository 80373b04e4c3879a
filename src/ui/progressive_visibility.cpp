/*
 * Moves alpha towards maxAlpha or zero by elapsed time, then clamps it and stops. Touch catching
 * switches only when a fade completes, so during a fade the image keeps its earlier behaviour.
 */
#include "ui/progressive_visibility.h"

#include "engine/engine.h"
#include "engine/ui/image.h"

namespace pelko {

void ProgressiveVisibility::Start() {
    image = gameObject().GetComponent<engine::ui::Image>();
    if (image != nullptr) {
        image->color.a = 0.0f;
    }
    // The showing and animating flags are left alone, so a fade-in requested before Start still
    // runs, from zero.
    alpha = 0.0f;
}

void ProgressiveVisibility::Update() {
    if (!animating) {
        return;
    }
    if (showing) {
        alpha += velocity * time().deltaTime();
        if (alpha >= maxAlpha) {
            alpha = maxAlpha;
            animating = false;
            if (image != nullptr) {
                image->raycastTarget = true;
            }
        }
    } else {
        alpha -= velocity * time().deltaTime();
        if (alpha <= 0.0f) {
            alpha = 0.0f;
            animating = false;
            if (image != nullptr) {
                image->raycastTarget = false;
            }
        }
    }
    if (image != nullptr) {
        image->color.a = alpha;
    }
}

}  // namespace pelko
