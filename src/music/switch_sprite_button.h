// A button that toggles between two pictures the scene gives it, and goes back to the first
// whenever a jukebox song starts.
#pragma once

#include <optional>

#include "engine/component.h"
#include "engine/ui/sprite.h"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace pelko {

class SwitchSpriteButton : public engine::Component {
  public:
    SwitchSpriteButton();

    std::optional<engine::ui::Sprite> sprite1;
    std::optional<engine::ui::Sprite> sprite2;
    engine::ui::Button* boton = nullptr;
    bool isSprite1 = true;
    engine::ui::Image* imageComponent = nullptr;

    void Switch();
    void PlayJukeBoxSong();

  protected:
    void Start() override;
};

}  // namespace pelko
