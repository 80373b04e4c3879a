/*
 * Computes mono clips sample by sample from sine tones and filtered noise. Glide mixes one tone
 * into a buffer and lengthens it when needed, so a sound is built from one or more calls, and Clip
 * then copies the buffer into a new audio clip. Nothing is kept between calls, and the same
 * arguments give the same samples.
 */
#include "talking/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace pelko::sounds {
namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// A soft attack and a longer release over a sound of `seconds`.
float Envelope(float t, float seconds, float attack = 0.01f) {
    const float in = std::min(1.0f, t / attack);
    // The release takes the last 60 percent of the sound and is squared below for a softer tail. A
    // 0.5 s sound is at full gain until 0.2 s, at a quarter at 0.35 s and at zero at 0.5 s.
    const float out = std::clamp((seconds - t) / (seconds * 0.6f), 0.0f, 1.0f);
    return in * out * out;
}

std::shared_ptr<engine::AudioClip> Clip(const char* name, const std::vector<float>& samples,
                                        int rate) {
    auto clip = engine::AudioClip::Create(name, static_cast<int>(samples.size()), 1, rate);
    clip->SetData(samples, 0);
    return clip;
}

// A tone whose pitch glides from `from` to `to` Hz, with a little warmth from its octave.
void Glide(std::vector<float>& out, int rate, float start, float seconds, float from, float to,
           float level) {
    // The phase is summed from the pitch of each moment. Using sin(kTau * f * t) with a moving f
    // would make the pitch glide twice as far as asked.
    float phase = 0.0f;
    const auto first = static_cast<std::size_t>(start * static_cast<float>(rate));
    const auto count = static_cast<std::size_t>(seconds * static_cast<float>(rate));
    // Only ever grows the buffer, with silence, so a tone can overlap earlier ones; the += below
    // then mixes instead of replacing.
    out.resize(std::max(out.size(), first + count), 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float f = from + (to - from) * (t / seconds);
        phase += kTau * f / static_cast<float>(rate);
        out[first + i] +=
            level * Envelope(t, seconds) * (std::sin(phase) + 0.25f * std::sin(2.0f * phase));
    }
}

}  // namespace

std::shared_ptr<engine::AudioClip> MakeReaction(Reaction kind, int rate) {
    std::vector<float> samples;
    switch (kind) {
        case Reaction::Boing:
            Glide(samples, rate, 0.0f, 0.45f, 520.0f, 180.0f, 0.35f);
            break;
        case Reaction::Giggle:
            // Four rising chirps of 0.08 s, one every 0.09 s, each 60 Hz above the last; the gaps
            // of 0.01 s keep them apart.
            for (int i = 0; i < 4; ++i) {
                Glide(samples, rate, 0.09f * static_cast<float>(i), 0.08f,
                      700.0f + 60.0f * static_cast<float>(i),
                      900.0f + 60.0f * static_cast<float>(i), 0.28f);
            }
            break;
        case Reaction::Pop:
            Glide(samples, rate, 0.0f, 0.12f, 900.0f, 400.0f, 0.4f);
            break;
        case Reaction::Whee:
            Glide(samples, rate, 0.0f, 0.6f, 300.0f, 880.0f, 0.3f);
            break;
        case Reaction::Hum:
            Glide(samples, rate, 0.0f, 0.5f, 330.0f, 392.0f, 0.3f);
            break;
        case Reaction::Tickle:
            // Six falling chirps of 0.05 s, one every 0.06 s, 0.35 s in all.
            for (int i = 0; i < 6; ++i) {
                Glide(samples, rate, 0.06f * static_cast<float>(i), 0.05f, 1200.0f, 1000.0f, 0.2f);
            }
            break;
    }
    return Clip("reaction", samples, rate);
}

std::shared_ptr<engine::AudioClip> MakeSnore(int rate) {
    // A breath in (low rumble) and a soft whistle out.
    std::vector<float> samples(static_cast<std::size_t>(2.2f * static_cast<float>(rate)), 0.0f);
    // A fixed seed makes each snore the same; the unsigned arithmetic below wraps around by
    // definition.
    unsigned noise = 12345u;
    float rumble = 0.0f;
    // The breath fills 60 percent of the 2.2 s, that is 1.32 s. Its envelope reaches zero at 1.3
    // s, so it ends in silence.
    for (std::size_t i = 0; i < samples.size() * 6 / 10; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        noise = noise * 1664525u + 1013904223u;
        // Drops the low 8 bits and scales the remaining 24 to the range from -1 up to just under
        // 1.
        const float white = static_cast<float>(noise >> 8) / 16777216.0f * 2.0f - 1.0f;
        rumble += (white - rumble) * 0.02f;  // low-passed: a rumble, not a hiss
        const float buzz = 0.5f + 0.5f * std::sin(kTau * 38.0f * t);
        samples[i] = 0.9f * rumble * buzz * Envelope(t, 1.3f, 0.3f);
    }
    // The whistle runs from 1.45 s to 2.05 s, inside the buffer, so the length stays 2.2 s and a
    // short silence comes before the loop repeats.
    Glide(samples, rate, 1.45f, 0.6f, 620.0f, 540.0f, 0.06f);
    return Clip("snore", samples, rate);
}

std::shared_ptr<engine::AudioClip> MakeWakeUp(int rate) {
    std::vector<float> samples;
    Glide(samples, rate, 0.0f, 0.7f, 260.0f, 520.0f, 0.3f);
    // Starts 0.15 s before the first glide ends, so the two overlap, and extends the sound to 0.9
    // s.
    Glide(samples, rate, 0.55f, 0.35f, 660.0f, 780.0f, 0.25f);
    return Clip("wake-up", samples, rate);
}

std::shared_ptr<engine::AudioClip> MakeOutfitChange(int rate) {
    std::vector<float> samples;
    const float notes[] = {784.0f, 988.0f, 1175.0f, 1568.0f};
    for (int i = 0; i < 4; ++i) {
        // Steady notes, since both pitches are equal. Each lasts 0.18 s and the next begins after
        // 0.07 s, so up to three sound together; at this level their sum stays below 1.
        Glide(samples, rate, 0.07f * static_cast<float>(i), 0.18f, notes[i], notes[i], 0.18f);
    }
    return Clip("outfit", samples, rate);
}

}  // namespace pelko::sounds
