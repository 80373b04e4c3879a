// The camera's shutter, made by code: two short clicks of filtered noise (the blades opening and
// closing) over a soft low thump, about 0.16 s, peaking at -6 dBFS.
#pragma once

#include <memory>

namespace engine {
class AudioClip;
}

namespace pelko {

[[nodiscard]] std::shared_ptr<engine::AudioClip> MakeShutterSound(int rate = 44100);

}  // namespace pelko
