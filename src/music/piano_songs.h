// The piano's five built-in songs, note by note.
#pragma once

#include "music/piano_key.h"

namespace pelko {

struct BuiltInSongs {
    PianoSong song1;
    PianoSong song2;
    PianoSong song3;
    PianoSong song4;
    PianoSong song5;
};

[[nodiscard]] BuiltInSongs MakeBuiltInSongs();

}  // namespace pelko
