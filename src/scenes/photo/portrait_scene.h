// Registers "Portrait", the dress-up photo studio: the live camera with a face guide, then the
// photo dressed up with skin, dress, crown, necklace, earrings and a backdrop.
#pragma once

namespace engine {
class SceneManager;
}

namespace pelko {

inline constexpr const char* kPortraitScene = "Portrait";

void RegisterPortraitScene(engine::SceneManager& scenes);

}  // namespace pelko
