// The character's sounds, made by code: short, soft reaction sounds, a snore that loops and a
// wake-up sound. Every sound fades in and out, so nothing clicks.
#pragma once

#include <memory>

namespace engine {
class AudioClip;
}

namespace pelko::sounds {

enum class Reaction { Boing, Giggle, Pop, Whee, Hum, Tickle };

[[nodiscard]] std::shared_ptr<engine::AudioClip> MakeReaction(Reaction kind, int rate = 44100);
// About two seconds; loops seamlessly (it starts and ends silent).
[[nodiscard]] std::shared_ptr<engine::AudioClip> MakeSnore(int rate = 44100);
[[nodiscard]] std::shared_ptr<engine::AudioClip> MakeWakeUp(int rate = 44100);
// A little sparkle for a change of outfit.
[[nodiscard]] std::shared_ptr<engine::AudioClip> MakeOutfitChange(int rate = 44100);

}  // namespace pelko::sounds
