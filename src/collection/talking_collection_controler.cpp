#include "collection/talking_collection_controler.h"

#include "core/data_manager.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "ui/move_ui_element.h"

namespace pelko {

void TalkingCollectionControler::Awake() {
    myTransform = gameObject().GetComponent<engine::ui::RectTransform>();
    auto* move = gameObject().GetComponent<MoveUIelement>();
    if (myTransform != nullptr && canvas != nullptr) {
        const glm::vec2 size = canvas->CanvasRect().size();
        myTransform->sizeDelta = size;
        myTransform->anchoredPosition = {0.0f, -size.y};
        if (move != nullptr) {
            move->ChangeInitialPoint();
        }
    }
    DataManager& data = DataManager::Manager();
    if (data.fromCollection) {
        if (move != nullptr) {
            move->SetOnFinalPoint();
        }
        data.fromCollection = false;
    }
    if (exitButton != nullptr) {
        exitButton->onClick.push_back([self = HandleAs<TalkingCollectionControler>()] {
            if (auto* panel = self.Get()) {
                panel->ExitCollection();
            }
        });
    }
    if (collectionList != nullptr && canvas != nullptr) {
        const glm::vec2 size = canvas->CanvasRect().size();
        const float header = cabecera != nullptr ? cabecera->sizeDelta.y : 0.0f;
        collectionList->sizeDelta = {size.x, size.y - header};
    }
}

void TalkingCollectionControler::ExitCollection() {
    if (pelko != nullptr) {
        pelko->SetActive(true);
    }
    if (auto* move = gameObject().GetComponent<MoveUIelement>()) {
        move->Move();
    }
}

}  // namespace pelko
