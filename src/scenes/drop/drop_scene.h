// "Game_Drop", the catching game's scene: the orthographic field with its parallax
// background, the spawners of candies, obstacles and background objects, the player, the
// game's sounds, its screens (start menu, countdown, score bar, game over) and its controller.
#pragma once

namespace engine {
class SceneManager;
}

namespace pelko {

inline constexpr const char* kDropScene = "Game_Drop";

void RegisterDropScene(engine::SceneManager& scenes);

}  // namespace pelko
