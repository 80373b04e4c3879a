// Registers "Splash", the app's first screen: Pelko's picture and name, the loading bar with its
// caption, the notice line, and the pop-ups of the start (the age gate, the consent question,
// the shared update / no-connection panel) over a dimmed background, all run by Splash.
#pragma once

namespace engine {
class SceneManager;
}

namespace pelko {

inline constexpr const char* kSplashScene = "Splash";

void RegisterSplashScene(engine::SceneManager& scenes);

}  // namespace pelko
