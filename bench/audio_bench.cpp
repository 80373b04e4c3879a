// Audio hot paths: the voice changer on a spoken phrase (as many times real time as it
// runs), the mixer callback with 8 playing sources (share of the buffer's duration), and the
// memory a 60-second capture holds against its raw sample bytes.
//
//   bench_audio [--phrase=FILE.wav] [benchmark flags]
// Without --phrase, a 10-second synthetic voiced phrase is used.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/voice_changer.h"
#include "engine/log.h"

namespace {

// Written by main before the benchmarks run, then only read. Empty selects the synthetic phrase
// and its label.
std::string phraseFile;

std::shared_ptr<engine::AudioClip> Phrase() {
    if (!phraseFile.empty()) {
        if (auto clip = engine::AudioClip::Load(phraseFile)) {
            return clip;
        }
    }
    const int rate = 44100;
    const int frames = 10 * rate;
    std::vector<float> samples(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / rate;
        const float f0 = 140.0f + 30.0f * std::sin(t * 1.3f);
        float value = 0.0f;
        for (int h = 1; h <= 10; ++h) {
            value += std::sin(2.0f * std::numbers::pi_v<float> * f0 * static_cast<float>(h) * t) /
                     static_cast<float>(h);
        }
        // The sine gate has a period of about 2.09 s and mutes about 0.84 s of it, so the phrase
        // alternates sound and silence as speech does. The harmonic sum stays below 2, so the 0.2
        // gain keeps peaks under 0.4.
        samples[static_cast<std::size_t>(i)] =
            0.2f * value * (std::sin(t * 3.0f) > -0.3f ? 1.0f : 0.0f);
    }
    auto clip = engine::AudioClip::Create("phrase", frames, 1, rate);
    clip->SetData(samples, 0);
    return clip;
}

void BM_VoiceChain(benchmark::State& state) {
    engine::log::SetConsoleEnabled(false);
    const auto phrase = Phrase();
    for (auto _ : state) {
        // Mixer, group and voice are rebuilt in every iteration, so each pass plays the phrase
        // from its start through a new chain. Their construction is part of the measured time.
        engine::AudioMixer mixer(phrase->frequency(), 1);
        engine::AudioMixerGroup& voice = engine::CreateVoiceChangerGroup(mixer);
        const engine::VoiceId id = mixer.CreateVoice();
        mixer.Play(id, phrase, false, 1.0f, &voice);
        std::vector<float> block(1024);
        // The division drops a partial last block and the extra one covers it: 441000 samples give
        // 430 + 1 blocks of 1024. In this mono mixer one float is one frame.
        const auto blocks = static_cast<std::size_t>(phrase->samples()) / block.size() + 1;
        for (std::size_t b = 0; b < blocks; ++b) {
            mixer.Mix(block);
        }
        benchmark::DoNotOptimize(block.data());
    }
    // The rate multiplies the phrase's seconds by the iterations and divides by the time taken: a
    // 10 s phrase processed in 50 ms reads 200.
    state.counters["times_real_time"] = benchmark::Counter(
        static_cast<double>(phrase->length()), benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel(phraseFile.empty() ? "synthetic 10 s phrase" : phraseFile);
}
BENCHMARK(BM_VoiceChain)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Setup stays outside the loop, so only Mix is timed, and all eight voices share one clip.
void BM_MixEightSources(benchmark::State& state) {
    constexpr int kRate = 44100;
    constexpr std::size_t kFrames = 1024;
    engine::AudioMixer mixer(kRate, 2);
    engine::AudioMixerGroup& voice = engine::CreateVoiceChangerGroup(mixer);
    engine::AudioMixerGroup& effects = mixer.CreateGroup("Effects");
    const auto phrase = Phrase();
    for (int i = 0; i < 8; ++i) {
        const engine::VoiceId id = mixer.CreateVoice();
        // One voice through the voice changer, the rest as music and effects.
        mixer.Play(id, phrase, true, 0.2f, i == 0 ? &voice : &effects);
    }
    std::vector<float> buffer(kFrames * 2);
    for (auto _ : state) {
        mixer.Mix(buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    // 1024 frames at 44100 Hz last about 23.2 ms. The inverted rate divides the time per iteration
    // by a hundredth of that, so a 0.232 ms callback reads 1.
    const double bufferSeconds = static_cast<double>(kFrames) / kRate;
    // Seconds per callback divided by the buffer's duration, as a percentage.
    state.counters["percent_of_buffer"] =
        benchmark::Counter(bufferSeconds / 100.0, benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixEightSources)->Unit(benchmark::kMicrosecond);

void BM_SixtySecondCapture(benchmark::State& state) {
    constexpr int kRate = 44100;
    std::vector<float> callback(512, 0.1f);
    double ratio = 0.0;
    for (auto _ : state) {
        // The clip is declared 999 s long but receives only about 60 s, so the ratio shows whether
        // memory follows what was written or the declared length.
        auto clip = engine::AudioClip::CreateStreaming("capture", 999 * kRate, 1, kRate);
        for (int written = 0; written < 60 * kRate; written += static_cast<int>(callback.size())) {
            clip->Append(callback);
        }
        // Whole 512-frame blocks overshoot 60 s slightly (5168 appends, 2646016 frames), so the
        // raw size comes from the frames actually written.
        const double raw = static_cast<double>(clip->writtenFrames()) * sizeof(float);
        ratio = static_cast<double>(clip->memoryBytes()) / raw;
    }
    state.counters["memory_over_raw"] = ratio;
}
BENCHMARK(BM_SixtySecondCapture)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Takes the text after the nine-character prefix; a repeated flag overrides the earlier one.
    // This must finish before the benchmarks run, as they read phraseFile.
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--phrase=", 9) == 0) {
            phraseFile = argv[i] + 9;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
