/*
 * Compares the row's scroll position with its two ends in each frame and switches the arrows to
 * match.
 */
#include "music/button_scroll_controller.h"

#include "engine/game_object.h"
#include "engine/ui/scroll_rect.h"

namespace pelko::PelkoDance {

void ButtonScrollController::Start() {
    scrollRect = gameObject().GetComponent<engine::ui::ScrollRect>();
}

void ButtonScrollController::Update() {
    if (scrollRect == nullptr || ArrowLeft == nullptr || ArrowRight == nullptr) {
        return;
    }
    const float position = scrollRect->horizontalNormalizedPosition();
    // Positions run from 0 to 1; a margin of 0.01 counts as the end, so stopping just short still
    // hides the arrow.
    if (position < 0.01f) {
        ArrowLeft->SetActive(false);
    } else if (position > 0.99f) {
        ArrowRight->SetActive(false);
    } else {
        ArrowLeft->SetActive(true);
        ArrowRight->SetActive(true);
    }
}

}  // namespace pelko::PelkoDance
