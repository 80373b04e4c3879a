// One button of the game selector: it opens its scene through the main scene's controller,
// or, when the app has no such scene, stays disabled with the "coming soon" text. The caption
// is set each time the selector is shown, so it follows the texts loaded by then.
#pragma once

#include <string>

#include "core/config_models.h"
#include "engine/component.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace pelko {

class TalkingUiController;

class GameChoiceButton : public engine::Component {
  public:
    std::string scene;
    ModelTextLanguages caption;
    // Whether the app has the scene; decided when the main scene is built.
    bool available = false;
    engine::ui::Button* button = nullptr;
    engine::ui::Image* picture = nullptr;
    engine::ui::Text* captionText = nullptr;
    TalkingUiController* controller = nullptr;

  protected:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace pelko
