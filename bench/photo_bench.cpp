// The photo scenes' main-loop costs under SDL's offscreen driver (Mesa's llvmpipe here):
//  - a 1280 x 720 camera frame taken from the newest-frame slot into the picture's run-time
//    texture and uploaded into its GL texture (target: 2 ms);
//  - the frame in which a photo is saved in the sticker scene at 540 x 960: the capture
//    (render into the offscreen target, read back) plus that frame's own step and draw, the
//    JPEG encoding running on the gallery's worker (target: two 60 Hz frames, 33.3 ms).
// Both finish with glFinish so the GPU work is counted; medians and 99th percentiles.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "backends/headless/headless_driver.h"
#include "backends/headless/headless_services.h"
#include "backends/headless/test_pattern_camera.h"
#include "backends/sdl/gl_capture.h"
#include "backends/sdl/gl_renderer.h"
#include "backends/sdl/gl_runtime_textures.h"
#include "backends/sdl/pictures_gallery.h"
#include "backends/sdl/sdl_window.h"
#include "backends/sdl/xdg_paths.h"
#include "engine/log.h"
#include "engine/render/runtime_texture.h"
#include "engine/render/scene_view.h"
#include "engine/scene.h"
#include "engine/ui/ui_system.h"
#include "photo/external_cam.h"
#include "scenes/photo/photos_scene.h"

namespace {

using Clock = std::chrono::steady_clock;

void Report(benchmark::State& state, std::vector<double> millis) {
    if (millis.empty()) {
        return;
    }
    std::sort(millis.begin(), millis.end());
    state.counters["median_ms"] = millis[millis.size() / 2];
    state.counters["p99_ms"] = millis[millis.size() * 99 / 100];
}

void BM_CameraFrameUpload(benchmark::State& state) {
    engine::log::SetConsoleEnabled(false);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    desktop::SdlWindow window({"bench", 64, 64, true});
    if (!window.open()) {
        state.SkipWithError("no GL context");
        return;
    }
    // Two different frames as the capture thread would leave them in the slot.
    std::vector<std::vector<std::uint8_t>> frames(2);
    for (std::size_t n = 0; n < 2; ++n) {
        frames[n].resize(1280 * 720 * 3);
        for (std::size_t i = 0; i < frames[n].size(); ++i) {
            frames[n][i] = static_cast<std::uint8_t>(i * 7 + n * 91);
        }
    }
    auto texture = std::make_shared<engine::RuntimeTexture>();
    desktop::GlRuntimeTextures textures;
    std::vector<double> millis;
    std::size_t n = 0;
    std::vector<std::uint8_t> frame(1280 * 720 * 3);
    for (auto _ : state) {
        const auto begin = Clock::now();
        // The slot's copy into the picture's frame buffer, then the texture takes that buffer.
        frame.assign(frames[n % 2].begin(), frames[n % 2].end());
        ++n;
        texture->Swap(1280, 720, 3, frame);
        benchmark::DoNotOptimize(textures.TextureFor(texture, 0));
        glFinish();
        millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    }
    state.counters["allocations"] = textures.allocations();
    Report(state, std::move(millis));
}
BENCHMARK(BM_CameraFrameUpload)->Iterations(300)->Unit(benchmark::kMillisecond);

void BM_PhotoSaveFrame(benchmark::State& state) {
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
    headless::TestPatternCameras cameras(headless::TestPatternCameras::BackAndFront(), [&] {
        return static_cast<double>(driver.engine().clock().time());
    });
    desktop::TemporaryFolder pictures("pelko-bench-photos");
    desktop::PicturesGallery gallery(pictures.path());
    desktop::GlCapture capture(renderer);
    platform::Services installed = platform::Installed();
    installed.cameras = &cameras;
    installed.capture = &capture;
    installed.gallery = &gallery;
    platform::Install(installed);
    driver.SetScreenSize(540, 960);
    pelko::RegisterPhotosScene(driver.engine().scenes());
    driver.engine().scenes().LoadSceneNow(pelko::kPhotosScene);
    auto frame = [&] {
        driver.Step();
        engine::RenderList list = engine::ui::BuildRenderList(driver.engine(), {});
        engine::AddSceneView(driver.engine(), 540.0f / 960.0f, list);
        renderer.Draw(list, 540, 960);
        glFinish();
    };
    for (int i = 0; i < 5; ++i) {
        frame();
    }
    pelko::ExternalCam* flow = nullptr;
    for (const auto& object : driver.engine().scenes().active().objects()) {
        flow = flow != nullptr ? flow : object->GetComponent<pelko::ExternalCam>();
    }
    if (flow == nullptr) {
        state.SkipWithError("no sticker scene");
        return;
    }
    std::vector<double> millis;
    for (auto _ : state) {
        state.PauseTiming();
        flow->TakePhoto();
        for (int i = 0; i < 60 && !flow->isSaving; ++i) {
            frame();
        }
        state.ResumeTiming();
        const auto begin = Clock::now();
        flow->SavePhoto();
        frame();
        millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        state.PauseTiming();
        flow->BackAction();
        frame();
        state.ResumeTiming();
    }
    Report(state, std::move(millis));
}
BENCHMARK(BM_PhotoSaveFrame)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
