/*
 * Fits the collection panel to the canvas, keeps the ends of its slide in step with that size and
 * closes it on request. Awake fits the panel, puts it in its open place if the scene was entered
 * from the collection, and then hooks up the exit button and screen changes. FitToScreen writes
 * the fields of MoveUIelement directly, so those fields have to be kept consistent with one
 * another here.
 */
#include "collection/talking_collection_controler.h"

#include "core/data_manager.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "ui/move_ui_element.h"

namespace pelko {

void TalkingCollectionControler::Awake() {
    myTransform = gameObject().GetComponent<engine::ui::RectTransform>();
    auto* move = gameObject().GetComponent<MoveUIelement>();
    // The fit comes before the jump to the final point, so the slide's start already matches this
    // screen.
    FitToScreen();
    DataManager& data = DataManager::Manager();
    if (data.fromCollection) {
        if (move != nullptr) {
            move->SetOnFinalPoint();
        }
        // The flag is used up here, so it opens the panel once and a later Awake starts from the
        // parked position.
        data.fromCollection = false;
    }
    if (exitButton != nullptr) {
        exitButton->onClick.push_back([self = HandleAs<TalkingCollectionControler>()] {
            if (auto* panel = self.Get()) {
                panel->ExitCollection();
            }
        });
    }
    if (auto* screen = gameObject().GetComponentInParent<engine::ui::Canvas>()) {
        screen->OnScreenResized(handle(), [this] { FitToScreen(); });
    }
}

void TalkingCollectionControler::FitToScreen() {
    if (myTransform == nullptr || canvas == nullptr) {
        return;
    }
    const glm::vec2 size = canvas->CanvasRect().size();
    myTransform->sizeDelta = size;
    // Parked one screen height below; a panel at rest stays where it rests on the new screen,
    // one on its way carries on to the new ends.
    auto* move = gameObject().GetComponent<MoveUIelement>();
    if (move == nullptr) {
        myTransform->anchoredPosition = {0.0f, -size.y};
    } else {
        // On a canvas 1280 high the slide starts at (0, -1280).
        move->puntoInicial = {0.0f, -size.y};
        move->puntoInicialIsSetted = true;
        // IsStartPosition tells which way a running slide goes. modulo is the step from punto1 to
        // punto2, so it is worked out after both have changed.
        if (move->isMoving) {
            move->punto1 = move->IsStartPosition() ? move->puntoInicial : move->puntoFinal;
            move->punto2 = move->IsStartPosition() ? move->puntoFinal : move->puntoInicial;
            move->modulo = move->punto2 - move->punto1;
        } else if (move->IsStartPosition()) {
            move->SetOnInitialPoint();
        } else {
            move->SetOnFinalPoint();
        }
    }
    if (collectionList != nullptr) {
        // A canvas 1280 high with a header of 200 leaves 1080 for the list; without a header the
        // list takes the full height.
        const float header = cabecera != nullptr ? cabecera->sizeDelta.y : 0.0f;
        collectionList->sizeDelta = {size.x, size.y - header};
    }
}

void TalkingCollectionControler::ExitCollection() {
    // The object is switched on before Move is called, so it is already active when the slide
    // begins.
    if (pelko != nullptr) {
        pelko->SetActive(true);
    }
    if (auto* move = gameObject().GetComponent<MoveUIelement>()) {
        move->Move();
    }
}

}  // namespace pelko
