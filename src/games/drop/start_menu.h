// The catching game's start menu: the best score so far, how to play, and the start and exit
// buttons.
#pragma once

#include "engine/component.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace pelko {

class StartMenu : public engine::Component {
  public:
    engine::ui::Button* startButton = nullptr;
    engine::ui::Button* exitButton = nullptr;
    engine::ui::Text* bestScore = nullptr;
    engine::ui::Text* bestScoreText = nullptr;
    engine::ui::Text* bestScoreTextShadow = nullptr;
    engine::ui::Text* pointsText = nullptr;
    engine::ui::Text* howToText1 = nullptr;
    engine::ui::Text* howToText2 = nullptr;
    engine::GameObject* cortinilla = nullptr;

    // Shows the stored best score again.
    void Restart();
    void PlayGame();
    void ExitGame();

  protected:
    void Start() override;
};

}  // namespace pelko
