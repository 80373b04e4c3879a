#include "app/window_session.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "app/desktop_runtime.h"
#include "app/qa_monkey.h"
#include "app/tour.h"
#include "backends/sdl/desktop_device.h"
#include "backends/sdl/gl_capture.h"
#include "backends/sdl/gl_renderer.h"
#include "backends/sdl/process_memory.h"
#include "backends/sdl/sdl_window.h"
#include "core/data_manager.h"
#include "diagnostics/fps_display.h"
#include "engine/log.h"
#include "engine/render/scene_view.h"
#include "engine/ui/ui_system.h"
#include "platform/device.h"
#include "platform/services.h"
#include "scenes/splash/splash_scene.h"

namespace pelko {

std::optional<std::pair<int, int>> ParseWindowSize(std::string_view text) {
    const std::size_t cross = text.find('x');
    if (cross == std::string_view::npos) {
        return std::nullopt;
    }
    auto side = [](std::string_view digits) -> std::optional<int> {
        int value = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc() || end != digits.data() + digits.size() || value < 1 ||
            value > 16384) {
            return std::nullopt;
        }
        return value;
    };
    const auto width = side(text.substr(0, cross));
    const auto height = side(text.substr(cross + 1));
    if (!width || !height) {
        return std::nullopt;
    }
    return std::pair{*width, *height};
}

namespace {

// For soaks: the heap in use, read twice a second, and every ten seconds the lowest of the last
// thirty logged. The lowest leaves out what is held for a moment (a phrase's clips, a panel
// opened and shut); what the program keeps for good stays in it.
class HeapLog {
  public:
    explicit HeapLog(std::chrono::steady_clock::time_point start) : next_(start), logAt_(start) {}

    void Sample(std::chrono::steady_clock::time_point now) {
        if (now < next_) {
            return;
        }
        next_ = now + std::chrono::milliseconds(500);
        readings_.emplace_back(now, desktop::HeapInUseBytes());
        while (now - readings_.front().first > std::chrono::seconds(30)) {
            readings_.pop_front();
        }
        if (now - logAt_ >= std::chrono::seconds(10)) {
            std::size_t lowest = SIZE_MAX;
            for (const auto& reading : readings_) {
                lowest = std::min(lowest, reading.second);
            }
            engine::log::Info("QA monkey: heap in use " + std::to_string(lowest / 1024) +
                              " kB (the lowest of the last 30 s)");
            logAt_ = now;
        }
    }

  private:
    std::chrono::steady_clock::time_point next_;
    std::chrono::steady_clock::time_point logAt_;
    std::deque<std::pair<std::chrono::steady_clock::time_point, std::size_t>> readings_;
};

}  // namespace

int RunWindowSession(const WindowSessionOptions& options) {
    desktop::SdlWindow window({"Pelko Playroom", options.width, options.height, false});
    if (!window.open()) {
        return 1;
    }
    desktop::GlRenderer renderer(options.fontFile, platform::DeviceInfo().streamingDataPath());
    if (!renderer.ready()) {
        return 1;
    }
    DesktopRuntime runtime(
        {options.tuningPanel, options.camera, options.cameraFront, options.cameraBack});
    desktop::GlCapture capture(renderer);
    runtime.UseCapture(capture);
    engine::Engine& engine = runtime.engine();
    runtime.SetSendToBackground([&window] { window.Minimize(); });
    // The desktop reserves nothing: the display's height is the play area's.
    auto* device = dynamic_cast<desktop::DesktopDevice*>(platform::Installed().device);
    auto reportScreen = [&] {
        if (device != nullptr) {
            device->SetWindow(window.playArea().height, window.Dpi());
        }
    };
    reportScreen();
    {
        // A first frame of no time tells the engine the screen's size before the scene is
        // built, so its layout starts from the real screen.
        engine::FrameInput first;
        first.deltaTime = 0.0f;
        window.PollEvents(first);
        first.pointers.clear();
        engine.Step(first);
    }
    if (options.firstScene != kSplashScene) {
        // A scene opened directly still shows its labels: the texts come from the same local
        // file the splash reads, which is read at once.
        engine.tasks().Start(DataManager::Manager().ReadLanguages([](bool) {}));
    }
    if (!engine.scenes().LoadSceneNow(options.firstScene)) {
        return 1;
    }
    if (options.fpsDisplay) {
        // It keeps itself across scene loads.
        engine.CreateObject("FPSDisplay").AddComponent<FPSDisplay>();
    }

    std::optional<Tour> tour;
    if (!options.tourFolder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(options.tourFolder, error);
        if (error) {
            engine::log::Error("Tour: cannot make the folder " + options.tourFolder + ": " +
                               error.message());
            return 1;
        }
        tour.emplace();
    }
    const bool scripted = options.frames > 0 || tour.has_value();
    std::optional<QaMonkey> monkey;
    if (options.monkeySeed) {
        monkey.emplace(*options.monkeySeed, options.monkeyScenes, options.monkeyOpening);
        // A soak reads the heap: with the renderer keeping only what it draws, that is what
        // the program needs now, not what it saw minutes ago.
        renderer.KeepOnlyRecent(2);
    }

    auto previous = std::chrono::steady_clock::now();
    HeapLog heapLog(previous);
    // In real time the loop keeps to 60 frames a second even where presenting does not wait
    // for the display (the offscreen driver): unpaced, a software GL queues work for frames
    // nobody sees and the next texture upload waits for all of it.
    constexpr auto kFrame = std::chrono::microseconds(16'667);
    auto nextFrame = previous;
    int width = 0, height = 0;
    // The first frame of each scene on screen is logged, for the start-up's timing.
    std::string drawnScene;
    for (int frame = 1; options.frames == 0 || frame <= options.frames; ++frame) {
        if (!scripted) {
            nextFrame += kFrame;
            std::this_thread::sleep_until(nextFrame);
            if (std::chrono::steady_clock::now() - nextFrame > 10 * kFrame) {
                nextFrame = std::chrono::steady_clock::now();  // far behind: do not race
            }
        }
        engine::FrameInput input;
        const bool running = window.PollEvents(input);
        reportScreen();
        const auto now = std::chrono::steady_clock::now();
        // A stall counts as one slow frame; scripted frames run at 60 per second.
        if (tour && !tour->Feed(engine, input)) {
            break;
        }
        input.deltaTime =
            scripted ? 1.0f / 60.0f
                     : std::min(std::chrono::duration<float>(now - previous).count(), 1.0f / 3.0f);
        previous = now;
        if (monkey) {
            monkey->Play(input, engine, input.deltaTime);
            heapLog.Sample(now);
        }
        engine.Step(input);
        if (!running || runtime.quitRequested()) {
            break;
        }
        if (engine.paused()) {
            continue;
        }
        window.DrawableSize(width, height);
        const desktop::PlayArea area = desktop::PortraitPlayArea(width, height);
        engine::RenderList list = engine::ui::BuildRenderList(engine, {0.0f, 0.0f, 0.0f, 1.0f});
        engine::AddSceneView(
            engine, static_cast<float>(area.width) / static_cast<float>(std::max(area.height, 1)),
            list);
        renderer.Draw(list, area, width, height);
        if (!options.screenshot.empty() && frame == options.frames) {
            if (renderer.SaveScreenshot(options.screenshot, width, height)) {
                engine::log::Info("Screenshot written to " + options.screenshot);
            }
        }
        if (tour) {
            if (const auto shot = tour->TakeShot()) {
                const std::string file = options.tourFolder + "/" + *shot;
                if (renderer.SaveScreenshot(file, width, height)) {
                    engine::log::Info("Tour: " + file);
                }
            }
        }
        window.Present();
        if (engine.scenes().activeName() != drawnScene) {
            drawnScene = engine.scenes().activeName();
            engine::log::Info("Scene \"" + drawnScene + "\" drawn");
        }
    }
    if (tour) {
        std::ofstream journal(options.tourFolder + "/tour.log");
        for (const std::string& line : tour->journal()) {
            journal << line << '\n';
            engine::log::Info("Tour: " + line);
        }
        if (!tour->finished()) {
            engine::log::Error("Tour: ended before its last step");
            return 1;
        }
    }
    return 0;
}

}  // namespace pelko
