// The catching game: one logic frame (updates, releases, 2D contacts and their deliveries,
// destroyed objects swept) with about 200 falling objects and the player, headless; and the
// rendered frame of the game at 540 x 960 under SDL's offscreen video driver (Mesa's llvmpipe
// here), step, render list and GL draw finished with glFinish, as the normal game and with
// 200 objects on screen. Reports the median and the 99th percentile of the frames.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "backends/headless/headless_driver.h"
#include "backends/headless/headless_services.h"
#include "backends/sdl/gl_renderer.h"
#include "backends/sdl/sdl_window.h"
#include "core/event_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics2d/physics_2d_world.h"
#include "engine/render/scene_view.h"
#include "engine/ui/ui_system.h"
#include "games/drop/score_drop.h"
#include "games/drop/spawneable.h"
#include "games/drop/spawner.h"
#include "scenes/drop/drop_scene.h"

namespace {

int FallingCount(engine::Engine& engine);
void Sweep(headless::HeadlessDriver& driver, int frame, bool crowded);

int FallingCount(engine::Engine& engine) {
    int count = 0;
    for (const auto& object : engine.scenes().active().objects()) {
        if (object->GetComponent<pelko::Spawneable>() != nullptr && !object->destroyPending()) {
            ++count;
        }
    }
    return count;
}

// The game's scene with the finger sweeping left and right; `crowded` makes the top spawner
// release one object a frame at a fixed speed while fewer than 200 are falling (every life
// lost slows what is falling, so an unchecked stream would pile up).
void StartGame(headless::HeadlessDriver& driver, bool crowded) {
    driver.SetScreenSize(540, 960);
    driver.engine().random().Reseed(17);
    pelko::RegisterDropScene(driver.engine().scenes());
    driver.engine().scenes().LoadSceneNow(pelko::kDropScene);
    if (crowded) {
        auto* spawner = driver.engine().Find("Spawner")->GetComponent<pelko::Spawner>();
        spawner->increaseVelocity = false;
        spawner->spawnedBaseVelocity = 4.0f;
        spawner->minTimeRangeToSpawn = 0.001f;
        spawner->maxTimeRangeToSpawn = 0.001f;
    }
    // The curtain opens on the start menu; the game starts as its start button would start
    // it, and play begins after the count.
    driver.Step(60);
    pelko::EventManager::Manager().Send(pelko::Evento::START_COUNTDOWN);
    driver.TouchDown(0, {270.0f, 300.0f});
    for (int frame = 0; frame < 300; ++frame) {
        Sweep(driver, frame, crowded);
        driver.Step();
    }
}

// Between frames (not timed): the finger's next place, and the cap on the crowd.
void Sweep(headless::HeadlessDriver& driver, int frame, bool crowded) {
    const float x = 270.0f + 250.0f * std::sin(static_cast<float>(frame) * 0.05f);
    driver.TouchMove(0, {x, 300.0f});
    // A player who never runs out of hearts, so the field keeps falling.
    if (auto* score = driver.engine().FindObjectOfType<pelko::ScoreDrop>()) {
        score->lives = 3;
    }
    if (crowded) {
        driver.engine().Find("Spawner")->GetComponent<pelko::Spawner>()->isOn =
            FallingCount(driver.engine()) < 200;
    }
}

void Report(benchmark::State& state, std::vector<double>& millis) {
    std::sort(millis.begin(), millis.end());
    state.counters["median_ms"] = millis[millis.size() / 2];
    state.counters["p99_ms"] = millis[millis.size() * 99 / 100];
}

void BM_DropLogicFrame200(benchmark::State& state) {
    engine::log::SetConsoleEnabled(false);
    headless::HeadlessServices services;
    services.device.dataPath = PELKO_RUNTIME_DATA_DIR;
    services.device.systemHeight = 960;  // the display is the app's screen: nothing to lift
    headless::HeadlessDriver driver;
    StartGame(driver, true);
    int frame = 0;
    int objects = 0;
    int contacts = 0;
    std::vector<double> millis;
    for (auto _ : state) {
        Sweep(driver, ++frame, true);
        const auto begin = std::chrono::steady_clock::now();
        driver.Step();
        millis.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                .count());
        objects += FallingCount(driver.engine());
        contacts += engine::Physics2DWorld::Of(driver.engine()).lastContactCount();
    }
    state.counters["falling_objects"] = static_cast<double>(objects) / frame;
    state.counters["contacts_per_s"] = static_cast<double>(contacts) / frame * 60.0;
    Report(state, millis);
}
BENCHMARK(BM_DropLogicFrame200)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void MeasureRenderedFrames(benchmark::State& state, bool crowded) {
    engine::log::SetConsoleEnabled(false);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    desktop::SdlWindow window({"bench", 540, 960, true});
    headless::HeadlessServices services;
    services.device.dataPath = PELKO_RUNTIME_DATA_DIR;
    services.device.systemHeight = 960;  // the display is the app's screen: nothing to lift
    desktop::GlRenderer renderer("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                 services.device.dataPath);
    if (!window.open() || !renderer.ready()) {
        state.SkipWithError("no GL context");
        return;
    }
    headless::HeadlessDriver driver;
    StartGame(driver, crowded);
    int frame = 0;
    int objects = 0;
    std::vector<double> millis;
    for (auto _ : state) {
        Sweep(driver, ++frame, crowded);
        const auto begin = std::chrono::steady_clock::now();
        driver.Step();
        engine::RenderList list = engine::ui::BuildRenderList(driver.engine(), {});
        engine::AddSceneView(driver.engine(), 540.0f / 960.0f, list);
        renderer.Draw(list, 540, 960);
        glFinish();
        millis.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                .count());
        objects += FallingCount(driver.engine());
    }
    state.counters["falling_objects"] = static_cast<double>(objects) / frame;
    Report(state, millis);
}

void BM_DropRenderedFrame(benchmark::State& state) {
    MeasureRenderedFrames(state, false);
}
BENCHMARK(BM_DropRenderedFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

void BM_DropRenderedFrame200(benchmark::State& state) {
    MeasureRenderedFrames(state, true);
}
BENCHMARK(BM_DropRenderedFrame200)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
