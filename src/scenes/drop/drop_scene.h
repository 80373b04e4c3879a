// "Game_Drop", the catching game's scene: the orthographic field with its parallax
// background, the spawners of candies, obstacles and background objects, the player and the
// game's sounds. Until the game's screens arrive, DropPlayground stands in for the game
// controller: it starts the spawners and the music and steers the player by touch.
#pragma once

namespace engine {
class SceneManager;
}

namespace pelko {

inline constexpr const char* kDropScene = "Game_Drop";

struct DropSceneOptions {
    // Start releasing objects and playing music as soon as the scene runs.
    bool autoStart = true;
};

void RegisterDropScene(engine::SceneManager& scenes, DropSceneOptions options = {});

}  // namespace pelko
