// Stands in for the game controller while the game's screens are missing: keeps the field's
// half width (screenLimit) in step with the window, steers the player with the last touch,
// and on its first frame shows the player, starts the spawners and the music.
#pragma once

#include "engine/component.h"

namespace engine {
class Camera;
}

namespace pelko {

class Player;
class Spawner;

class DropPlayground : public engine::Component {
  public:
    engine::Camera* gameCamera = nullptr;
    Player* player = nullptr;
    // Background spawners that release sideways sit just outside the field.
    Spawner* sideSpawner = nullptr;
    float screenLimit = 0.0f;
    float grosorMitadDelPlayer = 0.6f;
    bool isPlaying = false;
    bool autoStart = true;

    // Back to the main scene, through the ad transition (the back button and the back key).
    void Leave();

  protected:
    void Start() override;
    void Update() override;

  private:
    void FollowScreen();
};

}  // namespace pelko
