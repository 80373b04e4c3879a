// The score bar's rules: points add up, three lives are lost one by one (each picture turning
// to the lost one), and the last sends DEAD with the score once. Hits and points after the
// end change nothing.
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/ui/sprite.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace pelko {

class ScoreDrop : public engine::Component {
  public:
    ScoreDrop();

    engine::ui::Text* puntuacionString = nullptr;
    engine::ui::Text* puntuacionTexto = nullptr;
    engine::ui::Text* puntuacionTextoShadow = nullptr;
    engine::ui::Image* life1 = nullptr;
    engine::ui::Image* life2 = nullptr;
    engine::ui::Image* life3 = nullptr;
    engine::ui::Sprite vidaOn;
    engine::ui::Sprite vidaOff;
    engine::ui::Button* back = nullptr;
    std::int32_t puntuacion = 0;
    std::int32_t lives = 0;

    void AddPoints(std::int32_t n);
    void TakeLife();
    void Restart();
    // Leaves the game for its start menu, sliding the bar away; ignored once the game is over.
    void Back();

  protected:
    void Start() override;

  private:
    void ShowScore() const;
};

}  // namespace pelko
