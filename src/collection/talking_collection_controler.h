// The collection panel of the main scene: a full-screen panel that takes the canvas's size,
// parks one screen height below the visible area and slides up over the scene; its exit
// button shows the character again and slides it back down. Its MoveUIelement sits on the
// same object. It follows the screen's size.
#pragma once

#include "engine/component.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class RectTransform;
}  // namespace engine::ui

namespace pelko {

class TalkingCollectionControler : public engine::Component {
  public:
    engine::ui::RectTransform* canvas = nullptr;
    engine::ui::RectTransform* cabecera = nullptr;
    engine::ui::RectTransform* collectionList = nullptr;
    engine::ui::Button* exitButton = nullptr;
    engine::GameObject* pelko = nullptr;
    engine::ui::RectTransform* myTransform = nullptr;

    void ExitCollection();

  protected:
    void Awake() override;

  private:
    // The panel and its list take the screen's size, again whenever the screen changes.
    void FitToScreen();
};

}  // namespace pelko
