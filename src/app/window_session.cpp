#include "app/window_session.h"

#include <algorithm>
#include <chrono>

#include "app/desktop_runtime.h"
#include "backends/sdl/gl_renderer.h"
#include "backends/sdl/sdl_window.h"
#include "diagnostics/fps_display.h"
#include "engine/log.h"
#include "engine/render/scene_view.h"
#include "engine/ui/ui_system.h"
#include "platform/device.h"
#include "platform/services.h"

namespace pelko {

int RunWindowSession(const WindowSessionOptions& options) {
    desktop::SdlWindow window({"Pelko Playroom", options.width, options.height, false});
    if (!window.open()) {
        return 1;
    }
    desktop::GlRenderer renderer(options.fontFile, platform::DeviceInfo().streamingDataPath());
    if (!renderer.ready()) {
        return 1;
    }
    DesktopRuntime runtime({options.tuningPanel});
    engine::Engine& engine = runtime.engine();
    if (!engine.scenes().LoadSceneNow(options.firstScene)) {
        return 1;
    }
    if (options.fpsDisplay) {
        // It keeps itself across scene loads.
        engine.CreateObject("FPSDisplay").AddComponent<FPSDisplay>();
    }

    auto previous = std::chrono::steady_clock::now();
    int width = 0, height = 0;
    for (int frame = 1; options.frames == 0 || frame <= options.frames; ++frame) {
        engine::FrameInput input;
        const bool running = window.PollEvents(input);
        const auto now = std::chrono::steady_clock::now();
        // A stall counts as one slow frame; scripted frames run at 60 per second.
        input.deltaTime =
            options.frames > 0
                ? 1.0f / 60.0f
                : std::min(std::chrono::duration<float>(now - previous).count(), 1.0f / 3.0f);
        previous = now;
        engine.Step(input);
        if (!running) {
            break;
        }
        if (engine.paused()) {
            continue;
        }
        window.DrawableSize(width, height);
        engine::RenderList list = engine::ui::BuildRenderList(engine, {0.0f, 0.0f, 0.0f, 1.0f});
        engine::AddSceneView(
            engine, static_cast<float>(width) / static_cast<float>(std::max(height, 1)), list);
        renderer.Draw(list, width, height);
        if (!options.screenshot.empty() && frame == options.frames) {
            if (renderer.SaveScreenshot(options.screenshot, width, height)) {
                engine::log::Info("Screenshot written to " + options.screenshot);
            }
        }
        window.Present();
    }
    return 0;
}

}  // namespace pelko
