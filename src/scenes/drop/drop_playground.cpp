/*
 * Runs the drop game's field directly. Start measures the field and, with autoStart on, begins
 * play; each frame then measures the window again, looks for the back key and steers the player.
 * Leaving stops the spawners before the ads scene is loaded.
 */
#include "scenes/drop/drop_playground.h"

#include "ads/ads_transition.h"
#include "core/event_manager.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "games/drop/drop_audio_manager.h"
#include "games/drop/drop_field.h"
#include "games/drop/player.h"
#include "games/drop/spawner.h"

namespace pelko {

void DropPlayground::Start() {
    FollowScreen();
    if (!autoStart) {
        return;
    }
    isPlaying = true;
    if (player != nullptr) {
        player->gameObject().SetActive(true);
    }
    EventManager::Manager().Send(Evento::START_SPAWNER);
    if (Drop_AudioManager* audio = Drop_AudioManager::Manager()) {
        audio->PlayMusic();
    }
}

void DropPlayground::FollowScreen() {
    if (gameCamera == nullptr) {
        return;
    }
    screenLimit = drop::ScreenLimit(gameCamera->orthographicSize, input().screenWidth(),
                                    input().screenHeight());
    if (sideSpawner != nullptr) {
        glm::vec3 position = sideSpawner->transform().position();
        const float outside = screenLimit + 1.0f;
        // The spawner waits one unit beyond the edge its objects start from: with a limit of 2.8,
        // one releasing to the left sits at 3.8 and one releasing to the right at -3.8.
        position.x = sideSpawner->direction == Spawner::Direction::LEFT ? outside : -outside;
        sideSpawner->transform().SetPosition(position);
    }
}

void DropPlayground::Leave() {
    EventManager::Manager().Send(Evento::STOP_SPAWNER);
    LoadThroughAdsScene(engine(), "TalkingScene");
}

void DropPlayground::Update() {
    FollowScreen();
    if (input().BackKeyDown()) {
        Leave();
        return;
    }
    if (!isPlaying || player == nullptr || gameCamera == nullptr) {
        return;
    }
    const glm::vec2 screen{static_cast<float>(input().screenWidth()),
                           static_cast<float>(input().screenHeight())};
    float target = 0.0f;
    // The target is used only when SteerTarget returns true; otherwise the player gets no new
    // order this frame.
    if (drop::SteerTarget(input().touches(), *gameCamera, screen, screenLimit, grosorMitadDelPlayer,
                          target)) {
        player->MoveTo(target);
    }
}

}  // namespace pelko
