// "Scene_Vals", the waltz: four big song buttons under the character, who dances to the chosen
// waltz while music notes rise around it.
#pragma once

#include <array>
#include <string_view>

namespace engine {
class SceneManager;
}

namespace pelko {

inline constexpr const char* kValsScene = "Scene_Vals";

// The recordings in button order, as files of the data folder's "Vals/" (".ogg"); a
// recording's name is what analytics reports for its button.
inline constexpr std::array<std::string_view, 4> kWaltzes = {"blue_danube", "daisy_bell",
                                                             "my_bonnie", "brahms_lullaby"};

void RegisterValsScene(engine::SceneManager& scenes);

}  // namespace pelko
