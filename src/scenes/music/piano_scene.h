// "Pelko_Music", the piano: thirteen white keys from middle C in two rows, the five song
// buttons above them and the character, who dances while a song plays.
#pragma once

namespace engine {
class SceneManager;
}

namespace pelko {

inline constexpr const char* kPianoScene = "Pelko_Music";

void RegisterPianoScene(engine::SceneManager& scenes);

}  // namespace pelko
