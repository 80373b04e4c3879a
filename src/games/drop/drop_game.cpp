/*
 * Moves the catching game between its states and keeps its field fitted to the screen. Awake
 * subscribes to the bus, and each event reaches the method registered under its name in the
 * constructor; those methods then send further events to the spawner, the falling objects and the
 * menu. Each frame first refreshes the field, then steers the player with the resulting
 * screenLimit. Leaving has two stages: TRANSITION_OUT begins the curtain, and Exit later loads the
 * next scene.
 */
#include "games/drop/drop_game.h"

#include "ads/ads_loader.h"
#include "ads/ads_transition.h"
#include "core/analytics_manager.h"
#include "core/data_manager.h"
#include "core/event_manager.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "games/drop/drop_audio_manager.h"
#include "games/drop/drop_field.h"
#include "games/drop/player.h"
#include "games/drop/spawner.h"
#include "platform/device.h"
#include "platform/services.h"
#include "ui/talking_utils.h"

namespace pelko {

Drop_Game::Drop_Game() {
    // Handlers are registered by text, so a renamed method still needs the name its event is sent
    // under.
    Handles<&Drop_Game::StartPlaying>("StartPlaying");
    Handles<&Drop_Game::TransitionOut>("TransitionOut");
    Handles<&Drop_Game::Dead>("Dead");
    Handles<&Drop_Game::StartCountDown>("StartCountDown");
    Handles<&Drop_Game::Restart>("Restart");
    Handles<&Drop_Game::Exit>("Exit");
    Handles<&Drop_Game::InitGame>("InitGame");
}

void Drop_Game::Awake() {
    // The banner-aware layout waits for the first frame, with the rest of the set-up.
    EventManager& bus = EventManager::Manager();
    for (const Evento event :
         {Evento::START_PLAYING, Evento::TRANSITION_OUT, Evento::DEAD, Evento::START_COUNTDOWN,
          Evento::RESTART, Evento::EXIT, Evento::INITGAME}) {
        bus.Listen(this, event);
    }
}

void Drop_Game::Start() {
    ScreenBannerManager::Awake();
    FollowScreen();
    // The player waits out of sight until a game starts, rather than showing as the curtain
    // opens and vanishing at the start menu.
    if (player != nullptr) {
        player->gameObject().SetActive(false);
    }
    EventManager::Manager().Send(Evento::TRANSITION_IN);
    AnalyticsManager::Manager().SendEnterSceneEvent(Scene::GameDrop);
}

// Works by difference: raised_ remembers the lift already applied, so calling this again with the
// same space moves nothing.
void Drop_Game::RaiseOverBottomSpace() {
    const TalkingUtils& utils = TalkingUtils::Manager();
    float pixels = 0.0f;
    if (DataManager::Manager().ShowBanner()) {
        pixels += static_cast<float>(AdsLoader::Get().GetBannerHeightInPixels());
    }
    const int systemHeight = platform::DeviceInfo().displaySystemHeight();
    // Only the part of the display outside the app's own height counts: 2400 against 2280 adds 120
    // pixels.
    if (systemHeight > input().screenHeight()) {
        pixels += static_cast<float>(systemHeight - input().screenHeight());
    }
    const float raise = pixels > 0.0f ? utils.DistanceFromPixelsToScene(engine(), pixels) : 0.0f;
    for (engine::GameObject* object :
         {player != nullptr ? &player->gameObject() : nullptr, paralax}) {
        if (object != nullptr) {
            glm::vec3 position = object->transform().position();
            // Going from a lift of 1.0 to 1.5 moves the object by 0.5; a smaller lift brings it
            // back down.
            position.y += raise - raised_;
            object->transform().SetPosition(position);
        }
    }
    raised_ = raise;
}

void Drop_Game::FollowScreen() {
    // laidOutHeight_ starts at -1, which no screen height equals, so the first call does the
    // lifting. The half width below is recomputed on every call, because the width can change
    // while the height stays.
    if (laidOutHeight_ != input().screenHeight()) {
        laidOutHeight_ = input().screenHeight();
        RaiseOverBottomSpace();
    }
    if (gameCamera == nullptr) {
        return;
    }
    screenLimit = drop::ScreenLimit(gameCamera->orthographicSize, input().screenWidth(),
                                    input().screenHeight());
    if (sideSpawner != nullptr) {
        glm::vec3 position = sideSpawner->transform().position();
        // One unit beyond the edge: with screenLimit 2.8 a spawner sending LEFT stands at 3.8 and
        // any other direction at -3.8.
        const float outside = screenLimit + 1.0f;
        position.x = sideSpawner->direction == Spawner::Direction::LEFT ? outside : -outside;
        sideSpawner->transform().SetPosition(position);
    }
}

void Drop_Game::Update() {
    FollowScreen();
    // Steering is already open during the countdown, since StartCountDown sets isPlaying before
    // START_PLAYING arrives.
    if (isPlaying && player != nullptr && gameCamera != nullptr) {
        const glm::vec2 screen{static_cast<float>(input().screenWidth()),
                               static_cast<float>(input().screenHeight())};
        float target = 0.0f;
        if (drop::SteerTarget(input().touches(), *gameCamera, screen, screenLimit,
                              grosorMitadDelPlayer, target)) {
            player->MoveTo(target);
        }
    }
    if (input().BackKeyDown()) {
        if (cortinilla != nullptr) {
            // The curtain object is switched on before the event so that it is active when the
            // transition out begins.
            cortinilla->SetActive(true);
        }
        EventManager::Manager().Send(Evento::TRANSITION_OUT);
    }
}

// Brings everything back to the start menu. The spawner is told to stop before the falling objects
// are cleared, so that no new ones follow the clearing.
void Drop_Game::InitGame() {
    ShowBanner();
    isPlaying = false;
    EventManager& bus = EventManager::Manager();
    bus.Send(Evento::START_MENU);
    bus.Send(Evento::STOP_SPAWNER);
    bus.Send(Evento::DESTROY_SPAWNEABLE);
    if (Drop_AudioManager* audio = Drop_AudioManager::Manager()) {
        audio->StopMusic();
        audio->StopSound();
    }
}

void Drop_Game::StartCountDown() {
    isPlaying = true;
    if (player != nullptr) {
        player->gameObject().SetActive(true);
    }
    if (Drop_AudioManager* audio = Drop_AudioManager::Manager()) {
        audio->PlaySound(Sounds::COUNT);
    }
}

void Drop_Game::StartPlaying() {
    // Objects and music start only now, after the countdown.
    EventManager::Manager().Send(Evento::START_SPAWNER);
    if (Drop_AudioManager* audio = Drop_AudioManager::Manager()) {
        audio->PlayMusic();
    }
}

// Ends the round but leaves objects already falling alone; Restart or InitGame clears them later.
void Drop_Game::Dead() {
    isPlaying = false;
    EventManager::Manager().Send(Evento::STOP_SPAWNER);
    if (player != nullptr) {
        player->Dead();
    }
    if (Drop_AudioManager* audio = Drop_AudioManager::Manager()) {
        audio->StopMusic();
    }
}

// Begins a new round without passing through the start menu; StartCountDown and then StartPlaying
// take it from there.
void Drop_Game::Restart() {
    EventManager& bus = EventManager::Manager();
    bus.Send(Evento::START_COUNTDOWN);
    bus.Send(Evento::DESTROY_SPAWNEABLE);
}

void Drop_Game::Exit() {
    // The bus subscriptions and the audio handle outlive a single scene object, so both are
    // dropped before the next scene is loaded.
    EventManager::Manager().RemoveAllEvents();
    Drop_AudioManager::RemoveAll();
    LoadThroughAdsScene(engine(), "TalkingScene");
}

}  // namespace pelko
