// One note of a piano song: the key (1 to 13) and the moment it sounds, in seconds from the
// song's start.
#pragma once

#include <vector>

namespace pelko {

struct PianoKey {
    PianoKey(int key, float time) : Time(time), Key(key) {}

    float Time;
    int Key;
};

using PianoSong = std::vector<PianoKey>;

}  // namespace pelko
