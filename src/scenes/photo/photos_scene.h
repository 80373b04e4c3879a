// Registers "Photos", the sticker photo scene: a picture of Pelko over the live camera,
// chosen with the arrows and moved, pinched and turned with the fingers before the photo.
#pragma once

namespace engine {
class SceneManager;
}

namespace pelko {

inline constexpr const char* kPhotosScene = "Photos";

void RegisterPhotosScene(engine::SceneManager& scenes);

}  // namespace pelko
