/*
 * Looks up the pictures in Start and swaps the stored ones on later taps. The song buttons hold no
 * links to one another: turning one on sends STOP_PIANO_SONG over the event bus, the others go
 * dark on hearing it, and iAmTheLast makes the sender pass over its own stop. The isOn flags
 * change even when ShowSprite has no picture to show.
 */
#include "music/buttons.h"

#include <string>

#include "core/analytics_manager.h"
#include "core/event_manager.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace pelko {

void ShowSprite(engine::ui::Image* image, const std::optional<engine::ui::Sprite>& sprite) {
    if (image != nullptr && sprite) {
        image->sprite = sprite;
    }
}

void Buttons::Start() {
    const auto off = LookUpButtonSprite(spriteSheetPath, buttonType, "_off");
    if (!off) {
        return;
    }
    ShowSprite(background, off);
    const auto on = LookUpButtonSprite(spriteSheetPath, buttonType, "_on");
    if (!on) {
        return;
    }
    if (auto* button = gameObject().GetComponent<engine::ui::Button>()) {
        button->pressedSprite = on;
    }
}

void SwitchButton::Start() {
    background = gameObject().GetComponent<engine::ui::Image>();
    spriteOff = LookUpButtonSprite(spriteSheetPath, buttonType, "_off");
    // Without an off picture the on picture is not looked up either, so the button never shows one
    // it could not take back.
    if (!spriteOff) {
        return;
    }
    spriteOn = LookUpButtonSprite(spriteSheetPath, buttonType, "_on");
}

void SwitchButton::SwitchButtonClick() {
    if (isOn) {
        isOn = false;
        ShowSprite(background, spriteOff);
    } else {
        ShowSprite(background, spriteOn);
        isOn = true;
    }
}

SwitchMusicButton::SwitchMusicButton() {
    Handles<&SwitchMusicButton::StopPianoSong>("StopPianoSong");
}

void SwitchMusicButton::Start() {
    background = gameObject().GetComponent<engine::ui::Image>();
    // Subscribed before the pictures are looked up, so a button without its pictures still
    // turns off when another song starts.
    EventManager::Manager().Listen(this, Evento::STOP_PIANO_SONG);
    spriteOff = LookUpButtonSprite(spriteSheetPath, buttonType, "_off");
    if (!spriteOff) {
        return;
    }
    spriteOn = LookUpButtonSprite(spriteSheetPath, buttonType, "_on");
}

void SwitchMusicButton::SwitchButton() {
    auto& bus = EventManager::Manager();
    // A lit button only sends the stop; isOn and the picture change in StopPianoSong, through the
    // subscription made in Start.
    if (isOn) {
        bus.Send(Evento::STOP_PIANO_SONG);
        return;
    }
    // Raised before the stop goes out, so this button's StopPianoSong uses up the flag instead of
    // turning it off. With song 2 lit and song 4 tapped, button 2 goes dark and button 4 just
    // clears its flag.
    iAmTheLast = true;
    bus.Send(Evento::STOP_PIANO_SONG);
    ShowSprite(background, spriteOn);
    bus.Send(Evento::PLAY_PIANO_SONG, engine::Payload{static_cast<std::int32_t>(songNumber)});
    isOn = true;
    AnalyticsManager::Manager().SendInteractionEvent(
        Scene::Music, InteractionType::TubeSongSelected, std::to_string(songNumber));
}

void SwitchMusicButton::StopPianoSong() {
    if (!iAmTheLast) {
        isOn = false;
        ShowSprite(background, spriteOff);
    } else {
        iAmTheLast = false;
    }
}

}  // namespace pelko
