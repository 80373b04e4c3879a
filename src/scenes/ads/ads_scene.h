// Registers "AdsScene": a calm full-screen colour with a waiting spinner, and the AdsTransition
// that shows a full-screen ad, if one is due, on the way to the next scene.
#pragma once

namespace engine {
class SceneManager;
}

namespace pelko {

void RegisterAdsScene(engine::SceneManager& scenes);

}  // namespace pelko
