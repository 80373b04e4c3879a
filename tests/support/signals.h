// Test signals and measurements for audio: a voiced sound with a known pitch, the pitch of a
// stretch of samples by autocorrelation, peak and RMS levels.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

namespace testing_support {

// A voice-like sound: a harmonic series at `f0` shaped by two formant-ish peaks, with a soft
// attack and release.
inline std::vector<float> VoicedSound(float f0, float seconds, int rate, float amplitude = 0.4f) {
    const auto count = static_cast<std::size_t>(seconds * static_cast<float>(rate));
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        float value = 0.0f;
        for (int h = 1; h <= 12; ++h) {
            const float f = f0 * static_cast<float>(h);
            const float formants = std::exp(-std::pow((f - 700.0f) / 400.0f, 2.0f)) +
                                   0.6f * std::exp(-std::pow((f - 1200.0f) / 500.0f, 2.0f)) + 0.1f;
            value += formants * std::sin(2.0f * std::numbers::pi_v<float> * f * t) /
                     static_cast<float>(h);
        }
        const float edge = std::min({1.0f, t / 0.02f, (seconds - t) / 0.02f});
        samples[i] = amplitude * edge * value / 2.0f;
    }
    return samples;
}

// The fundamental frequency of `samples` by normalised autocorrelation between `minHz` and
// `maxHz`.
inline float EstimatePitch(std::span<const float> samples, int rate, float minHz = 60.0f,
                           float maxHz = 600.0f) {
    const auto minLag = static_cast<std::size_t>(static_cast<float>(rate) / maxHz);
    const auto maxLag = static_cast<std::size_t>(static_cast<float>(rate) / minHz);
    double best = -1.0;
    std::size_t bestLag = minLag;
    std::vector<double> scores(maxLag + 1, 0.0);
    for (std::size_t lag = minLag; lag <= maxLag && lag < samples.size(); ++lag) {
        double sum = 0.0, a = 0.0, b = 0.0;
        for (std::size_t i = 0; i + lag < samples.size(); ++i) {
            const auto x = static_cast<double>(samples[i]);
            const auto y = static_cast<double>(samples[i + lag]);
            sum += x * y;
            a += x * x;
            b += y * y;
        }
        scores[lag] = sum / std::sqrt(a * b + 1e-12);
    }
    // The first lag that comes close to the best score is the period (not a multiple of it).
    for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
        best = std::max(best, scores[lag]);
    }
    for (std::size_t lag = minLag + 1; lag < maxLag; ++lag) {
        if (scores[lag] >= 0.9 * best && scores[lag] >= scores[lag - 1] &&
            scores[lag] >= scores[lag + 1]) {
            bestLag = lag;
            break;
        }
    }
    return static_cast<float>(rate) / static_cast<float>(bestLag);
}

inline float Peak(std::span<const float> samples) {
    float peak = 0.0f;
    for (float s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

inline float Rms(std::span<const float> samples) {
    double sum = 0.0;
    for (float s : samples) {
        sum += static_cast<double>(s) * static_cast<double>(s);
    }
    return samples.empty()
               ? 0.0f
               : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

// Index of the first and one past the last sample louder than `threshold`.
inline std::pair<std::size_t, std::size_t> SoundingSpan(std::span<const float> samples,
                                                        float threshold) {
    std::size_t first = samples.size(), last = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::fabs(samples[i]) > threshold) {
            first = std::min(first, i);
            last = i + 1;
        }
    }
    return {first, last};
}

}  // namespace testing_support
