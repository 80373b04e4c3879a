/*
 * Steps the engine from a plain loop paced by the steady clock, giving it the real time since the
 * last frame. The loop ends on SIGINT or SIGTERM, when the app asks to quit, or once the optional
 * time limit has passed. The signal handler only sets a flag that the loop reads between frames,
 * so the runtime is still destroyed normally on the way out.
 */
#include "app/live_session.h"

#include <chrono>
#include <csignal>
#include <thread>

#include "app/desktop_runtime.h"
#include "engine/log.h"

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
    RuntimeOptions runtimeOptions;
    runtimeOptions.tuningPanel = options.tuningPanel;
    DesktopRuntime runtime(runtimeOptions);
    engine::Engine& engine = runtime.engine();
    if (!engine.scenes().LoadSceneNow(options.firstScene)) {
        return 1;
    }
    engine::log::Info("Listening: speak, and Pelko repeats you. Ctrl+C stops.");

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    const auto start = std::chrono::steady_clock::now();
    auto previous = start;
    auto next = start;
    while (stopRequested == 0 && !runtime.quitRequested()) {
        next += kFrame;
        std::this_thread::sleep_until(next);
        const auto now = std::chrono::steady_clock::now();
        // Ten frames are about 167 ms. A smaller delay is made up by shorter sleeps, because
        // `next` keeps its fixed rhythm.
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
    return 0;
}

}  // namespace pelko
