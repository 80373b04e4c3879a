// The piano's touch-to-sound latency: from a finger going down on a key to the first sample of
// its note in the mixer's output, with the frames and the device's output buffers each on their
// own clock, as on a device (60 frames a second; 512-frame buffers at 44.1 kHz). Touches land
// at many points of the frame and buffer cycles; the worst must stay within one frame plus one
// output buffer. And the cost of a frame of the piano scene while a song plays.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "backends/headless/headless_driver.h"
#include "backends/headless/headless_services.h"
#include "core/process_objects.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/rect_transform.h"
#include "music/music_ui_controller.h"
#include "scenes/music/piano_scene.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kBufferFrames = 512;

// The engine's frames and the device's buffers interleaved in time order.
class DeviceClock {
  public:
    explicit DeviceClock(headless::HeadlessDriver& driver)
        : driver_(driver), mixer_(driver.engine().audio()) {
        buffer_ = static_cast<double>(kBufferFrames) / mixer_.sampleRate();
    }

    // Runs everything due before `until`; returns the time of the first output sample louder
    // than `threshold` at or after `from`, or a negative time when there was none.
    double RunUntil(double until, double from = 1e30, float threshold = 1e-3f) {
        double heard = -1.0;
        std::vector<float> block(static_cast<std::size_t>(kBufferFrames * mixer_.channels()));
        while (std::min(nextFrame_, nextBuffer_) < until) {
            if (nextFrame_ <= nextBuffer_) {
                driver_.Step(1, static_cast<float>(kFrame));
                nextFrame_ += kFrame;
                continue;
            }
            std::fill(block.begin(), block.end(), 0.0f);
            mixer_.Mix(block);
            if (heard < 0.0 && nextBuffer_ >= from) {
                for (std::size_t i = 0; i < block.size(); ++i) {
                    if (std::fabs(block[i]) > threshold) {
                        heard = nextBuffer_ + static_cast<double>(
                                                  i / static_cast<std::size_t>(mixer_.channels())) /
                                                  mixer_.sampleRate();
                        break;
                    }
                }
            }
            nextBuffer_ += buffer_;
        }
        return heard;
    }
    [[nodiscard]] double nextFrame() const { return nextFrame_; }
    [[nodiscard]] double buffer() const { return buffer_; }

  private:
    headless::HeadlessDriver& driver_;
    engine::AudioMixer& mixer_;
    double buffer_ = 0.0;
    double nextFrame_ = 0.0;
    double nextBuffer_ = 0.0;
};

glm::vec2 KeyCentre(engine::Engine& engine, int key) {
    return engine.Find("Key" + std::to_string(key))
        ->GetComponent<engine::ui::RectTransform>()
        ->ScreenRect()
        .center();
}

void BM_TouchToSound(benchmark::State& state) {
    engine::log::SetConsoleEnabled(false);
    double worst = 0.0;
    double total = 0.0;
    int touches = 0;
    bool silent = false;
    for (auto _ : state) {
        pelko::ResetProcessObjects();
        headless::HeadlessServices services;
        services.device.dataPath = PELKO_RUNTIME_DATA_DIR;
        headless::HeadlessDriver driver;
        pelko::RegisterPianoScene(driver.engine().scenes());
        driver.engine().scenes().LoadSceneNow(pelko::kPianoScene);
        DeviceClock clock(driver);
        clock.RunUntil(1.5);  // the curtain opens
        auto* piano = driver.engine().FindObjectOfType<pelko::PelkoMusic::MusicUiController>();
        double now = 1.5;
        // 40 touches, each a little further into the frame and the buffer than the last.
        for (int i = 0; i < 40; ++i) {
            piano->keyAudioSource1->Stop();
            piano->keyAudioSource2->Stop();
            now += 0.25 + 0.37 * kFrame * i / 40.0 + 0.61 * clock.buffer() * (i % 7) / 7.0;
            clock.RunUntil(now);  // silence before the touch
            const int key = 1 + i % 13;
            // The finger goes down at `now`; the next frame reads it.
            const double touchedAt = now;
            driver.TouchDown(0, KeyCentre(driver.engine(), key));
            now += 0.2;
            const double heard = clock.RunUntil(now, touchedAt);
            driver.TouchUp(0, KeyCentre(driver.engine(), key));
            if (heard < 0.0) {
                silent = true;
                continue;
            }
            worst = std::max(worst, heard - touchedAt);
            total += heard - touchedAt;
            ++touches;
        }
    }
    const double bound = kFrame + static_cast<double>(kBufferFrames) / 44100.0;
    state.counters["worst_ms"] = worst * 1000.0;
    state.counters["mean_ms"] = touches > 0 ? total / touches * 1000.0 : 0.0;
    state.counters["bound_ms"] = bound * 1000.0;
    if (silent) {
        state.SkipWithError("a touched key was never heard");
    } else if (worst > bound) {
        state.SkipWithError("a key sounded later than one frame plus one output buffer");
    }
    pelko::ResetProcessObjects();
}
BENCHMARK(BM_TouchToSound)->Iterations(1)->Unit(benchmark::kMillisecond);

// One frame of the piano scene while a song plays and a key rings: the controller, the
// figure's motions, the notes and the event system.
void BM_PianoSongFrame(benchmark::State& state) {
    engine::log::SetConsoleEnabled(false);
    pelko::ResetProcessObjects();
    headless::HeadlessServices services;
    services.device.dataPath = PELKO_RUNTIME_DATA_DIR;
    headless::HeadlessDriver driver;
    pelko::RegisterPianoScene(driver.engine().scenes());
    driver.engine().scenes().LoadSceneNow(pelko::kPianoScene);
    driver.StepFor(1.5f);
    auto* piano = driver.engine().FindObjectOfType<pelko::PelkoMusic::MusicUiController>();
    std::vector<float> block(static_cast<std::size_t>(735 * 2));
    for (auto _ : state) {
        if (!piano->isPlayingSong) {
            piano->PlayPianoSong(5);
        }
        driver.Step();
        std::fill(block.begin(), block.end(), 0.0f);
        driver.engine().audio().Mix(block);  // a frame's worth of output
        benchmark::DoNotOptimize(block.data());
    }
    pelko::ResetProcessObjects();
}
BENCHMARK(BM_PianoSongFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
