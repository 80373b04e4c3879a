// Frame time of the toolkit demonstration and of the main scene at 540 x 960 with the real
// renderer under SDL's offscreen video driver (Mesa's llvmpipe on this machine): the engine's
// frame, the render list (interface, lit 3D meshes, particles) and the GL draw, finished with
// glFinish so the GPU work is counted. Reports the median and the 99th percentile over 600
// frames.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "backends/headless/headless_driver.h"
#include "backends/headless/headless_services.h"
#include "backends/sdl/gl_renderer.h"
#include "backends/sdl/sdl_window.h"
#include "engine/log.h"
#include "engine/render/scene_view.h"
#include "engine/scene_manager.h"
#include "engine/ui/ui_system.h"
#include "scenes/talking/talking_scene.h"
#include "scenes/toolkit/toolkit_demo.h"

namespace {

// Opens the offscreen window, loads the scene `name` after `registerScene`, and times
// `state`'s iterations of one frame each: step, render list, draw, glFinish.
void MeasureFrames(benchmark::State& state, void (*registerScene)(engine::SceneManager&),
                   const char* name) {
    engine::log::SetConsoleEnabled(false);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    desktop::SdlWindow window({"bench", 540, 960, true});
    headless::HeadlessServices services;
    desktop::GlRenderer renderer("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                 services.device.dataPath);
    if (!window.open() || !renderer.ready()) {
        state.SkipWithError("no GL context");
        return;
    }
    headless::HeadlessDriver driver;
    driver.SetScreenSize(540, 960);
    registerScene(driver.engine().scenes());
    driver.engine().scenes().LoadSceneNow(name);
    std::vector<double> millis;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        driver.Step();
        engine::RenderList list = engine::ui::BuildRenderList(driver.engine(), {});
        engine::AddSceneView(driver.engine(), 540.0f / 960.0f, list);
        renderer.Draw(list, 540, 960);
        glFinish();
        millis.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                .count());
    }
    std::sort(millis.begin(), millis.end());
    state.counters["median_ms"] = millis[millis.size() / 2];
    state.counters["p99_ms"] = millis[millis.size() * 99 / 100];
}

void BM_ToolkitDemoFrame(benchmark::State& state) {
    MeasureFrames(
        state, [](engine::SceneManager& scenes) { pelko::demo::RegisterToolkitDemo(scenes); },
        pelko::demo::kToolkitDemoScene);
}
BENCHMARK(BM_ToolkitDemoFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

// The main scene: the character, the companion and the interface, drawn at 540 x 960.
void BM_TalkingSceneFrame(benchmark::State& state) {
    MeasureFrames(
        state, [](engine::SceneManager& scenes) { pelko::RegisterTalkingScene(scenes); },
        pelko::kTalkingScene);
}
BENCHMARK(BM_TalkingSceneFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
