/*
 * Keeps a sliding curtain as large as the canvas and starts its slides on the transition events.
 * FitToCanvas sets both the size and the slide's end point, so it runs at creation and again after
 * each resize of the root canvas.
 */
#include "ui/transition.h"

#include "ads/ads_loader.h"
#include "core/event_manager.h"
#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "ui/move_ui_element.h"

namespace pelko {

Transition::Transition() {
    Handles<&Transition::TransitionIn>("TransitionIn");
    Handles<&Transition::TransitionOut>("TransitionOut");
}

void Transition::FitToCanvas() {
    if (canvas == nullptr || myTransform == nullptr) {
        return;
    }
    // Through the size delta, whatever the curtain's anchors stretch.
    myTransform->sizeDelta += canvas->CanvasRect().size() - myTransform->CanvasRect().size();
    if (move != nullptr) {
        // Kept before the overwrite, since only a slide whose target equals the old end point is
        // redirected; one heading back is left alone.
        const glm::vec2 previous = move->puntoFinal;
        move->puntoFinal = {myTransform->CanvasRect().size().x, 0.0f};
        // A slide under way towards the side ends at the new side.
        if (move->isMoving && move->punto2 == previous) {
            move->punto2 = move->puntoFinal;
            move->modulo = move->punto2 - move->punto1;
        }
    }
}

void Transition::Awake() {
    myTransform = gameObject().GetComponent<engine::ui::RectTransform>();
    move = gameObject().GetComponent<MoveUIelement>();
    FitToCanvas();
    if (canvas != nullptr) {
        if (auto* root = canvas->gameObject().GetComponentInParent<engine::ui::Canvas>()) {
            root->OnScreenResized(handle(), [this] { OnScreenResized(); });
        }
    }
    EventManager::Manager().Listen(this, Evento::TRANSITION_IN);
    EventManager::Manager().Listen(this, Evento::TRANSITION_OUT);
}

void Transition::TransitionIn() {
    if (move != nullptr) {
        move->Move();
    }
}

void Transition::TransitionOut() {
    AdsLoader::Get().ToggleBanner(false);
    if (move != nullptr) {
        move->Move();
    }
}

void Transition::OnScreenResized() {
    FitToCanvas();
    // A moving curtain was already redirected by FitToCanvas, and one at its start position needs
    // no shift.
    if (move != nullptr && !move->isMoving && !move->IsStartPosition()) {
        move->SetOnFinalPoint();
    }
}

}  // namespace pelko
