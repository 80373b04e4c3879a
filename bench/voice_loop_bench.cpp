// The voice loop's frame while listening, for captures of different lengths (range(0) seconds
// already recorded): its cost must not grow with the capture. And the latency, in frames of
// output, from the frame that decides to end a phrase to the first sample of the phrase being
// mixed from the talking output.
#include <benchmark/benchmark.h>

#include <cmath>

#include "backends/headless/headless_audio_output.h"
#include "backends/headless/headless_driver.h"
#include "backends/headless/headless_services.h"
#include "core/process_objects.h"
#include "engine/audio/audio_source.h"
#include "engine/log.h"
#include "engine/render/scene_view.h"
#include "engine/ui/ui_system.h"
#include "scenes/talking/talking_scene.h"
#include "talking/animation_config.h"
#include "talking/talking.h"

namespace {

void BM_ListeningFrame(benchmark::State& state) {
    engine::log::SetConsoleEnabled(false);
    pelko::ResetProcessObjects();
    headless::HeadlessServices services;
    std::vector<float> hum(44100);
    for (std::size_t i = 0; i < hum.size(); ++i) {
        hum[i] = 0.001f * std::sin(static_cast<float>(i) * 0.007f);  // quiet: stays listening
    }
    services.microphone.Feed(hum, 44100, true);
    headless::HeadlessDriver driver;
    pelko::RegisterTalkingScene(driver.engine().scenes());
    driver.engine().scenes().LoadSceneNow(pelko::kTalkingScene);
    driver.Step();
    services.microphone.Advance(static_cast<float>(state.range(0)));
    auto* talking = driver.engine().FindObjectOfType<pelko::Talking>();
    // Left alone for long the character would nod off, and its snore suspends the loop: keep
    // it awake, so every measured frame is a listening one.
    if (auto* reactions = driver.engine().FindObjectOfType<pelko::AnimationConfig>()) {
        reactions->timeToSleep = 1e9f;
    }
    driver.StepFor(60.0f);  // a minute alone first, the way a child leaves it standing
    bool listening = talking != nullptr;
    for (auto _ : state) {
        driver.Step();  // the whole frame: the loop, the animator, the audio sources
        listening = listening && talking->isAudioListening && !talking->recording;
    }
    if (!listening) {
        state.SkipWithError("the loop was not listening in every frame");
    }
    state.counters["capture_seconds"] =
        static_cast<double>(services.microphone.GetPosition("")) / 44100.0;
    pelko::ResetProcessObjects();
}
BENCHMARK(BM_ListeningFrame)->Arg(0)->Arg(60)->Arg(600)->Unit(benchmark::kMicrosecond);

void BM_FramesFromDecisionToSound(benchmark::State& state) {
    engine::log::SetConsoleEnabled(false);
    double frames = 0.0;
    for (auto _ : state) {
        pelko::ResetProcessObjects();
        headless::HeadlessServices services;
        std::vector<float> phrase(44100 * 3, 0.0f);
        for (std::size_t i = 44100 / 2; i < 44100 * 3 / 2; ++i) {
            phrase[i] = 0.3f * std::sin(static_cast<float>(i) * 0.05f);
        }
        services.microphone.Feed(phrase, 44100);
        headless::HeadlessDriver driver;
        headless::HeadlessAudioOutput output(driver.engine().audio());
        driver.OnStep([&](float dt) { services.microphone.Advance(dt); });
        pelko::RegisterTalkingScene(driver.engine().scenes());
        driver.engine().scenes().LoadSceneNow(pelko::kTalkingScene);
        auto* talking = driver.engine().FindObjectOfType<pelko::Talking>();
        while (!talking->playing) {
            driver.Step();
            output.Render(1.0f / 60.0f);
        }
        // The deciding frame has run: count the frames of output until the talking output's
        // clip has started to be mixed.
        auto* source = talking->talkingAudioSource;
        int waited = 0;
        while (source->timeSamples() == 0 && waited < 60) {
            output.Render(1.0f / 60.0f);
            ++waited;
            if (source->timeSamples() == 0) {
                driver.Step();
            }
        }
        frames = waited;
    }
    // Whole frames of output that passed after the deciding frame before the phrase was mixed.
    state.counters["frames_after_decision"] = frames;
    pelko::ResetProcessObjects();
}
// One frame of the main scene's logic without GL: the voice loop, the touch reactions with a
// ray cast through the character, the animators, the character motions, and the render lists built.
void BM_TalkingSceneLogicFrame(benchmark::State& state) {
    engine::log::SetConsoleEnabled(false);
    pelko::ResetProcessObjects();
    headless::HeadlessServices services;
    headless::HeadlessDriver driver;
    pelko::RegisterTalkingScene(driver.engine().scenes());
    driver.engine().scenes().LoadSceneNow(pelko::kTalkingScene);
    driver.Step();
    driver.StepFor(0.6f);  // the opening curtain slides away first
    auto* reactions = driver.engine().FindObjectOfType<pelko::AnimationConfig>();
    int hits = 0;
    for (auto _ : state) {
        hits +=
            reactions->GetTouchZoneFromEvent({540.0f, 1000.0f}) != pelko::TouchZone::None ? 1 : 0;
        driver.Step();
        engine::RenderList list = engine::ui::BuildRenderList(driver.engine(), {});
        engine::AddSceneView(driver.engine(), 1080.0f / 1920.0f, list);
        benchmark::DoNotOptimize(list.scene.meshes.data());
    }
    if (hits == 0) {
        state.SkipWithError("the ray never hit the character");
    }
    pelko::ResetProcessObjects();
}
BENCHMARK(BM_TalkingSceneLogicFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_FramesFromDecisionToSound)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
