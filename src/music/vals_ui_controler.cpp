/*
 * Runs the waltz scene around SelectSong, where turning one song on turns the others off. Start
 * gives each button present a click handler that carries its index in botones; SelectSong flips
 * that entry's isOn and starts or stops the recording and the dance. The tapped button's picture
 * is not touched here, only those of the buttons that another choice turns off. Leaving goes
 * through TRANSITION_OUT first, and Exit loads the next scene when EXIT arrives.
 */
#include "music/vals_ui_controler.h"

#include <string>

#include "ads/ads_transition.h"
#include "core/analytics_manager.h"
#include "core/data_manager.h"
#include "core/event_manager.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "music/buttons.h"
#include "ui/scene_layout.h"

namespace pelko {

ValsUiControler::ValsUiControler() {
    Handles<&ValsUiControler::Exit>("Exit");
}

void ValsUiControler::Awake() {
    if (imagenTransicion != nullptr) {
        imagenTransicion->SetActive(true);
    }
    if (backButton != nullptr) {
        backButton->onClick.push_back([self = HandleAs<ValsUiControler>()] {
            if (auto* controller = self.Get()) {
                controller->BackButtonListener();
            }
        });
    }
}

void ValsUiControler::Start() {
    auto& bus = EventManager::Manager();
    bus.Listen(this, Evento::EXIT);
    bus.Send(Evento::TRANSITION_IN);
    // With all its references the base has already moved mainUi under a top banner and
    // bottomUi over the reserved space; moving them again would leave a gap of the same size.
    const bool laidOutByBase = mainUi != nullptr && bottomUi != nullptr && canvas != nullptr;
    // The base's Awake runs here because this class's own Awake does not call it.
    ScreenBannerManager::Awake();
    // Comes after laidOutByBase is read, so a canvas found here does not pass for one the base
    // already used.
    if (canvas == nullptr) {
        canvas = gameObject().GetComponentInParent<engine::ui::Canvas>();
    }
    if (canvas != nullptr) {
        if (mainUi != nullptr && !laidOutByBase) {
            MoveUnderTopBanner(*mainUi, *canvas);
        }
        if (keyUi != nullptr && (!laidOutByBase || keyUi != bottomUi)) {
            MoveAboveSystemSpace(*keyUi, *canvas, input().screenHeight());
        }
    }
    AnalyticsManager::Manager().SendEnterSceneEvent(Scene::Vals);
    for (std::size_t i = 0; i < botones.size(); ++i) {
        if (botones[i].boton == nullptr) {
            engine::log::Warning("Waltz: song button " + std::to_string(i + 1) +
                                 " is missing; skipped");
            continue;
        }
        // The handler keeps the index, not the entry, and SelectSong looks it up at each click.
        // Reordering botones after Start would therefore make a button play another one's song.
        botones[i].boton->onClick.push_back([self = HandleAs<ValsUiControler>(), i] {
            if (auto* controller = self.Get()) {
                controller->SelectSong(i);
            }
        });
    }
}

void ValsUiControler::SelectSong(std::size_t index) {
    if (index >= botones.size()) {
        return;
    }
    BotonVals& chosen = botones[index];
    // Kept because isOn is flipped before the branch: the old state decides between stopping and
    // starting.
    const bool wasOn = chosen.isOn;
    chosen.isOn = !wasOn;
    if (wasOn) {
        if (audioSource != nullptr) {
            audioSource->Stop();
        }
        if (characterAanimator != nullptr) {
            characterAanimator->SetTrigger("Idle");
        }
        if (particulasNotas != nullptr) {
            particulasNotas->Stop();
        }
    } else {
        if (audioSource != nullptr && chosen.audioClip != nullptr) {
            // One source serves all the buttons, so the clip has to be set before Play starts it.
            audioSource->clip = chosen.audioClip;
            audioSource->Play();
        } else {
            engine::log::Warning("Waltz: song button " + std::to_string(index + 1) +
                                 " has no recording");
        }
        if (characterAanimator != nullptr) {
            characterAanimator->SetTrigger("Vals");
        }
        // With button 0 lit and button 2 tapped, the loop passes over 1, which is off, and 2, the
        // chosen one, then clears isOn of 0 and flips its picture.
        for (std::size_t i = 0; i < botones.size(); ++i) {
            BotonVals& other = botones[i];
            if (i == index || !other.isOn) {
                continue;
            }
            // Cleared even when the picture cannot be changed, so the next tap on that button
            // starts its song.
            other.isOn = false;
            auto* toggle = other.boton != nullptr
                               ? other.boton->gameObject().GetComponent<SwitchButton>()
                               : nullptr;
            if (toggle != nullptr) {
                // SwitchButtonClick flips whatever is on show, so it must reach lit buttons only;
                // on an unlit one it would show the on picture.
                toggle->SwitchButtonClick();
            } else {
                engine::log::Warning("Waltz: song button " + std::to_string(i + 1) +
                                     " has no picture toggle; its picture stays");
            }
        }
    }
    // Reported for turning a song off as well as on, with an empty name when the button has no
    // recording.
    AnalyticsManager::Manager().SendInteractionEvent(
        Scene::Vals, InteractionType::ButtonPressed,
        chosen.audioClip != nullptr ? chosen.audioClip->name() : std::string());
}

void ValsUiControler::Update() {
    if (input().BackKeyDown()) {
        BackButtonListener();
    }
}

void ValsUiControler::BackButtonListener() {
    if (imagenTransicion != nullptr) {
        imagenTransicion->SetActive(true);
    }
    EventManager::Manager().Send(Evento::TRANSITION_OUT);
}

void ValsUiControler::Exit() {
    EventManager::Manager().RemoveAllEvents();
    LoadThroughAdsScene(engine(), "TalkingScene");
}

}  // namespace pelko
