/*
 * Turns scene and interaction values into the words used in event names by indexing a table with
 * the enumerator's number, so each table must keep the order of its enumeration.
 */
#include "core/analytics_names.h"

#include <array>

namespace pelko {
namespace {

template <std::size_t N>
std::string_view Lookup(const std::array<std::string_view, N>& names, int index) {
    // The negative test comes first, as the cast would turn -1 into a huge index.
    return index >= 0 && static_cast<std::size_t>(index) < N
               ? names[static_cast<std::size_t>(index)]
               : std::string_view{};
}

}  // namespace

std::string_view SceneName(Scene scene) {
    // Scene::Collection has the value 6 and so picks the seventh name.
    static constexpr std::array<std::string_view, 10> kNames = {
        "Talking", "Music",      "Dance",  "GameHearts", "GameDrop",
        "Photos",  "Collection", "Splash", "Vals",       "Portrait"};
    return Lookup(kNames, static_cast<int>(scene));
}

std::string_view InteractionTypeName(InteractionType type) {
    // A new enumerator needs its name at the same position here, or it reads as empty.
    static constexpr std::array<std::string_view, 8> kNames = {
        "ButtonPressed", "AnimationTriggered", "TubeSongSelected",       "DanceSelected",
        "SongPlayed",    "SongDemoPlayed",     "DifficultyModeSelected", "PhotoTaken"};
    return Lookup(kNames, static_cast<int>(type));
}

}  // namespace pelko
