// The music scenes' buttons that wear a pair of pictures from the button sprite sheet:
// `Buttons` shows its on picture while pressed, `SwitchButton` flips on every tap, and
// `SwitchMusicButton` starts and stops one of the piano's songs, one song at a time.
#pragma once

#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/sprite.h"
#include "music/button_type.h"

namespace engine::ui {
class Image;
}

namespace pelko {

inline constexpr const char* kButtonSpriteSheet = "Sprite/normal_sprite";

class Buttons : public engine::Component {
  public:
    engine::ui::Image* background = nullptr;
    ButtonType buttonType = ButtonType::button_1;
    std::string spriteSheetPath = kButtonSpriteSheet;

  protected:
    void Start() override;
};

class SwitchButton : public engine::Component, public engine::ui::PointerHandler {
  public:
    ButtonType buttonType = ButtonType::button_1;
    engine::ui::Image* background = nullptr;
    std::optional<engine::ui::Sprite> spriteOff;
    std::optional<engine::ui::Sprite> spriteOn;
    std::string spriteSheetPath = kButtonSpriteSheet;
    bool isOn = false;

    void SwitchButtonClick();
    void OnPointerClick(const engine::ui::PointerEvent&) override { SwitchButtonClick(); }

  protected:
    void Start() override;
};

class SwitchMusicButton : public engine::Component, public engine::ui::PointerHandler {
  public:
    SwitchMusicButton();

    int songNumber = 1;
    ButtonType buttonType = ButtonType::button_1;
    engine::ui::Image* background = nullptr;
    std::optional<engine::ui::Sprite> spriteOff;
    std::optional<engine::ui::Sprite> spriteOn;
    std::string spriteSheetPath = kButtonSpriteSheet;
    bool isOn = false;
    // Set while this button sends the stop that comes before its own song.
    bool iAmTheLast = false;

    void SwitchButton();
    void StopPianoSong();
    void OnPointerClick(const engine::ui::PointerEvent&) override { SwitchButton(); }

  protected:
    void Start() override;
};

// Shows `sprite` on `image` when there is one; a missing picture keeps the one on show.
void ShowSprite(engine::ui::Image* image, const std::optional<engine::ui::Sprite>& sprite);

}  // namespace pelko
