#include "games/drop/drop_sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace pelko::drop {
namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// A fixed noise sequence, so the sound is the same on every run.
struct Noise {
    std::uint32_t state = 0x9e3779b9u;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
};

float Shape(float t, float seconds, float attack) {
    const float in = std::min(1.0f, t / attack);
    const float out = std::clamp((seconds - t) / seconds, 0.0f, 1.0f);
    return in * out * out;
}

// A bite: a soft crunch of filtered noise over a short falling tone.
void Bite(std::vector<float>& out, int rate, float start, float seconds, float pitch,
          Noise& noise) {
    const auto first = static_cast<std::size_t>(start * static_cast<float>(rate));
    const auto count = static_cast<std::size_t>(seconds * static_cast<float>(rate));
    out.resize(std::max(out.size(), first + count), 0.0f);
    float phase = 0.0f;
    float low = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float f = pitch * (1.0f - 0.35f * t / seconds);
        phase += kTau * f / static_cast<float>(rate);
        low += 0.35f * (noise.Next() - low);
        const float envelope = Shape(t, seconds, 0.004f);
        out[first + i] += envelope * (0.30f * std::sin(phase) + 0.22f * low);
    }
}

std::shared_ptr<engine::AudioClip> Clip(const char* name, std::vector<float>& samples, int rate) {
    // Both effects peak at the same level, a little under the music's loudest.
    float peak = 0.0f;
    for (const float s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    if (peak > 0.0f) {
        for (float& s : samples) {
            s *= 0.6f / peak;
        }
    }
    // A short fade at both ends keeps the edges silent.
    const std::size_t fade = std::min<std::size_t>(samples.size() / 2, 64);
    for (std::size_t i = 0; i < fade; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(fade);
        samples[i] *= g;
        samples[samples.size() - 1 - i] *= g;
    }
    auto clip = engine::AudioClip::Create(name, static_cast<int>(samples.size()), 1, rate);
    clip->SetData(samples, 0);
    return clip;
}

}  // namespace

std::shared_ptr<engine::AudioClip> MakeEatingSound(int rate) {
    std::vector<float> samples;
    Noise noise;
    Bite(samples, rate, 0.0f, 0.11f, 520.0f, noise);
    Bite(samples, rate, 0.14f, 0.13f, 660.0f, noise);
    // A happy little chirp after the bites.
    const auto first = static_cast<std::size_t>(0.27f * static_cast<float>(rate));
    const auto count = static_cast<std::size_t>(0.12f * static_cast<float>(rate));
    samples.resize(first + count, 0.0f);
    float phase = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        phase += kTau * (880.0f + 900.0f * t / 0.12f) / static_cast<float>(rate);
        samples[first + i] += 0.22f * Shape(t, 0.12f, 0.01f) * std::sin(phase);
    }
    return Clip("eating", samples, rate);
}

std::shared_ptr<engine::AudioClip> MakeCataplofSound(int rate) {
    std::vector<float> samples(static_cast<std::size_t>(0.55f * static_cast<float>(rate)), 0.0f);
    Noise noise;
    float thud = 0.0f;
    float wobble = 0.0f;
    float low = 0.0f;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        // A soft bump: a low tone dropping fast, with a puff of noise.
        thud += kTau * (140.0f * std::exp(-t * 9.0f) + 55.0f) / static_cast<float>(rate);
        low += 0.08f * (noise.Next() - low);
        const float bump = std::exp(-t * 14.0f) * (0.55f * std::sin(thud) + 0.9f * low);
        // Then a cartoon wobble sliding down, as if seeing stars.
        const float w = std::max(0.0f, t - 0.08f);
        const float f = 620.0f - 380.0f * w / 0.47f + 40.0f * std::sin(kTau * 11.0f * w);
        wobble += kTau * f / static_cast<float>(rate);
        const float slide = t < 0.08f ? 0.0f : 0.18f * Shape(w, 0.47f, 0.02f) * std::sin(wobble);
        samples[i] = std::min(1.0f, std::exp(-t * 0.5f)) * (bump + slide) * 0.8f;
    }
    return Clip("cataplof", samples, rate);
}

}  // namespace pelko::drop
