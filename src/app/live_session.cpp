#include "app/live_session.h"

#include <chrono>
#include <csignal>
#include <thread>

#include "backends/sdl/sdl_audio_output.h"
#include "backends/sdl/sdl_microphone.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "platform/http.h"
#include "platform/services.h"
#include "scenes/talking/talking_scene.h"

namespace pelko {
namespace {

volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) {
    stopRequested = 1;
}

constexpr auto kFrame = std::chrono::microseconds(16'667);
// A long stall (a debugger, a suspended laptop) counts as one slow frame, not a jump.
constexpr float kMaximumFrameSeconds = 1.0f / 3.0f;

}  // namespace

int RunLiveSession(const LiveSessionOptions& options) {
    desktop::SdlMicrophone microphone;
    platform::Services services = platform::Installed();
    services.microphone = &microphone;
    platform::Install(services);

    engine::Engine engine;
    desktop::SdlAudioOutput speakers(engine.audio());
    engine.OnFrameStart([] { platform::Http().Poll(); });
    RegisterTalkingScene(engine.scenes(), {options.tuningPanel});
    if (!engine.scenes().LoadSceneNow(options.firstScene)) {
        return 1;
    }
    engine::log::Info("Listening: speak, and Pelko repeats you. Ctrl+C stops.");

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    const auto start = std::chrono::steady_clock::now();
    auto previous = start;
    auto next = start;
    while (stopRequested == 0) {
        next += kFrame;
        std::this_thread::sleep_until(next);
        const auto now = std::chrono::steady_clock::now();
        if (now - next > 10 * kFrame) {
            next = now;  // fell far behind: do not race to catch up
        }
        engine::FrameInput frame;
        frame.deltaTime =
            std::min(std::chrono::duration<float>(now - previous).count(), kMaximumFrameSeconds);
        previous = now;
        engine.Step(frame);
        if (options.seconds > 0.0 &&
            std::chrono::duration<double>(now - start).count() >= options.seconds) {
            break;
        }
    }
    platform::Install(platform::Services{});
    return 0;
}

}  // namespace pelko
