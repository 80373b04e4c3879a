// The events of the app-wide bus, in their fixed order, with the handler name of each.
#pragma once

#include <string_view>

namespace pelko {

enum class Evento : int {
    ADD_POINTS,
    DEBUGTEXT,
    TRANSITION_IN,
    TRANSITION_OUT,
    START_MENU,
    INITGAME,
    LEVEL,
    RESTART,
    START_COUNTDOWN,
    START_PLAYING,
    DEAD,
    ENDGAME,
    EXIT,
    START_SPAWNER,
    STOP_SPAWNER,
    STOP_SPAWNEABLE,
    DESTROY_SPAWNEABLE,
    TAKE_LIFE,
    PLAY_PIANO_KEY,
    PLAY_PIANO_SONG,
    STOP_PIANO_SONG,
    SET_OFF,
    IS_RECOVERING,
    OPEN_SONG_DIALOG,
    START_SONG_DOWNLOAD,
    END_SONG_DOWNLOAD,
    NULL_,  // "no event" in configurable event fields; NULL itself is a reserved macro name
    PLAY_DEMO_SONG,
    PLAY_JUKEBOX_SONG,
    SCREEN_COLLECTION,
    PLAY_DOWNLOADED_SONG,
    CLOSE_SONG_DIALOG,
    DANCE_TOGGLE,
    ENTER,
    HIDE_BANNER,
    SHOW_BANNER,
    SELECTED_SONG,
    LOADING,
    ANIMATION_MULTIPLE,
};

inline constexpr int kEventoCount = static_cast<int>(Evento::ANIMATION_MULTIPLE) + 1;

// The handler name of `evento`; "" for a value outside the enumeration.
[[nodiscard]] std::string_view EventName(Evento evento);

}  // namespace pelko
