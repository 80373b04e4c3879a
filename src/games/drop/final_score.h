// The game-over panel: the final score under a headline that cheers a new best score louder,
// and the try-again and exit buttons. Showing it counts as a finished game and may ask for a
// store rating.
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

class FinalScore : public engine::Component {
  public:
    engine::ui::Button* tryAgain = nullptr;
    engine::ui::Button* exit = nullptr;
    engine::ui::Text* puntos = nullptr;
    engine::ui::Text* finalScoreText = nullptr;
    engine::ui::Text* greatJobText = nullptr;
    engine::ui::Text* greatJobTextShadow = nullptr;
    engine::GameObject* cortinilla = nullptr;

    // A new best score.
    void ShowAmazing();
    void ShowGreatJob();
    void TryAgain();
    void ExitGame();

  protected:
    void Start() override;

  private:
    void Completed();
};

}  // namespace pelko
