// The catching game's effects, made by code: a crunchy two-bite eating sound and the bump of
// an obstacle with a wobbly fall. Both fade in and out, so nothing clicks.
#pragma once

#include <memory>

namespace engine {
class AudioClip;
}

namespace pelko::drop {

[[nodiscard]] std::shared_ptr<engine::AudioClip> MakeEatingSound(int rate = 44100);
[[nodiscard]] std::shared_ptr<engine::AudioClip> MakeCataplofSound(int rate = 44100);

}  // namespace pelko::drop
