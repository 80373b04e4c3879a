/*
 * Gives the handler name of an event by using its numeric value as an index into a fixed table.
 */
#include "core/evento.h"

#include <array>

namespace pelko {
namespace {

// Must follow the order of Evento: LEVEL is 6 and finds "Level" at index 6. A missing entry still
// compiles and shifts the names after it.
constexpr std::array<std::string_view, kEventoCount> kHandlerNames = {
    "AddPoints",
    "DebugText",
    "TransitionIn",
    "TransitionOut",
    "StartMenu",
    "InitGame",
    "Level",
    "Restart",
    "StartCountDown",
    "StartPlaying",
    "Dead",
    "EndGame",
    "Exit",
    "StartSpawner",
    "StopSpawner",
    "StopSpawneable",
    "DestroySpawneable",
    "TakeLife",
    "PlayPianoKey",
    "PlayPianoSong",
    "StopPianoSong",
    "SetOff",
    "IsRecovering",
    "OpenSongDialog",
    "StartSongDownload",
    "EndSongDownload",
    "",
    "PlayDemoSong",
    "PlayJukeBoxSong",
    "ScreenCollection",
    "PlayDownloadedSong",
    "CloseSongDialog",
    "DanceToggle",
    "Enter",
    "HideBanner",
    "ShowBanner",
    "SelectedSong",
    "Loading",
    "AnimationMultiple",
};

}  // namespace

std::string_view EventName(Evento evento) {
    const int index = static_cast<int>(evento);
    // Evento has int as its underlying type, so a cast can produce a value with no entry.
    if (index < 0 || index >= kEventoCount) {
        return {};
    }
    return kHandlerNames[static_cast<std::size_t>(index)];
}

}  // namespace pelko
