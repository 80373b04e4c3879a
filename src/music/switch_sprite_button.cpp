/*
 * Keeps isSprite1 in step with the picture on show: a click flips both, and PLAY_JUKEBOX_SONG puts
 * both back to the first. Start draws nothing, so the scene's initial picture has to match
 * isSprite1.
 */
#include "music/switch_sprite_button.h"

#include "core/event_manager.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "music/buttons.h"

namespace pelko {

SwitchSpriteButton::SwitchSpriteButton() {
    Handles<&SwitchSpriteButton::PlayJukeBoxSong>("PlayJukeBoxSong");
}

void SwitchSpriteButton::Start() {
    boton = gameObject().GetComponent<engine::ui::Button>();
    if (boton != nullptr) {
        boton->onClick.push_back([self = HandleAs<SwitchSpriteButton>()] {
            if (auto* button = self.Get()) {
                button->Switch();
            }
        });
    }
    imageComponent = gameObject().GetComponent<engine::ui::Image>();
    EventManager::Manager().Listen(this, Evento::PLAY_JUKEBOX_SONG);
}

void SwitchSpriteButton::Switch() {
    if (isSprite1) {
        ShowSprite(imageComponent, sprite2);
        isSprite1 = false;
    } else {
        ShowSprite(imageComponent, sprite1);
        isSprite1 = true;
    }
}

// Sets the first picture instead of flipping, so the result is the same from either state and on
// repeated events.
void SwitchSpriteButton::PlayJukeBoxSong() {
    ShowSprite(imageComponent, sprite1);
    isSprite1 = true;
}

}  // namespace pelko
