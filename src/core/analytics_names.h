// The vocabulary of analytics event names: scenes and interaction types.
#pragma once

#include <string_view>

namespace pelko {

enum class Scene : int {
    Talking,
    Music,
    Dance,
    GameHearts,
    GameDrop,
    Photos,
    Collection,
    Splash,
    Vals,
    Portrait
};

enum class InteractionType : int {
    ButtonPressed,
    AnimationTriggered,
    TubeSongSelected,
    DanceSelected,
    SongPlayed,
    SongDemoPlayed,
    DifficultyModeSelected,
    PhotoTaken,
};

// The name as written in event names; "" for a value outside the enumeration.
[[nodiscard]] std::string_view SceneName(Scene scene);
[[nodiscard]] std::string_view InteractionTypeName(InteractionType type);

}  // namespace pelko
