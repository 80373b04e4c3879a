/*
 * Builds the sound in one mono float buffer: a helper adds each noise burst, a decaying 90 Hz sine
 * goes on top, and the sum is scaled before the clip receives it. The noise and filter states live
 * outside the helper, so the second burst carries on where the first stopped. The seed is fixed,
 * so a given rate yields the same samples on each call.
 */
#include "photo/shutter_sound.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace pelko {

std::shared_ptr<engine::AudioClip> MakeShutterSound(int rate) {
    // Multiplying first keeps the integer division exact enough: 44100 * 16 / 100 is 7056 frames.
    const int frames = rate * 16 / 100;
    std::vector<float> samples(static_cast<std::size_t>(frames), 0.0f);
    std::uint32_t noise = 0x2545F491u;
    float lowPass = 0.0f;
    auto click = [&](float start, float length, float gain) {
        const int from = static_cast<int>(start * static_cast<float>(rate));
        const int count = static_cast<int>(length * static_cast<float>(rate));
        for (int i = 0; i < count && from + i < frames; ++i) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const float white = static_cast<float>(noise) / 4294967295.0f * 2.0f - 1.0f;
            lowPass += 0.45f * (white - lowPass);
            const float t = static_cast<float>(i) / static_cast<float>(count);
            // The gain climbs from 0 over the first fortieth of the burst, which avoids a step at
            // its start, and has decayed to about 0.0025 by its end.
            const float envelope = std::exp(-6.0f * t) * std::min(1.0f, t * 40.0f);
            samples[static_cast<std::size_t>(from + i)] += gain * envelope * lowPass;
        }
    };
    click(0.0f, 0.05f, 1.0f);
    click(0.085f, 0.06f, 0.8f);
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        samples[static_cast<std::size_t>(i)] +=
            0.35f * std::sin(2.0f * 3.1415927f * 90.0f * t) * std::exp(-t * 40.0f);
    }
    float peak = 0.0f;
    for (float s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    // An empty or silent buffer has peak 0 and must not be divided by.
    const float scale = peak > 0.0f ? 0.5f / peak : 0.0f;
    for (float& s : samples) {
        s *= scale;
    }
    auto clip = engine::AudioClip::Create("Shutter", frames, 1, rate);
    clip->SetData(samples, 0);
    return clip;
}

}  // namespace pelko
