// The catching game's controller: steers the player with the last touch while playing, runs
// the game's states over the bus (set-up, countdown, play, game over, restart) and leaves for
// the main scene through the curtain and the ad transition. The field (its half width, the
// player and the background raised over a bottom banner) follows the window's size.
#pragma once

#include "ui/screen_banner_manager.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace pelko {

class Player;
class Spawner;

class Drop_Game : public ScreenBannerManager {
  public:
    Drop_Game();

    engine::Camera* gameCamera = nullptr;
    Player* player = nullptr;
    engine::GameObject* cortinilla = nullptr;
    engine::GameObject* paralax = nullptr;
    float screenLimit = 0.0f;
    float grosorMitadDelPlayer = 0.6f;
    bool isPlaying = false;
    // Background objects released sideways start just outside the field.
    Spawner* sideSpawner = nullptr;

    void StartPlaying();
    void TransitionOut() {}
    void Dead();
    void StartCountDown();
    void Restart();
    void Exit();
    void InitGame();

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void FollowScreen();
    // Raises the player and the background by the room kept below the app, once per screen
    // size: the banner's height when banners show, and the system's own space.
    void RaiseOverBottomSpace();

    float raised_ = 0.0f;
    int laidOutHeight_ = -1;
};

}  // namespace pelko
