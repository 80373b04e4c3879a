#include "app/scripted_session.h"

#include <chrono>
#include <thread>

#include "backends/headless/headless_driver.h"
#include "engine/log.h"
#include "platform/http.h"
#include "platform/services.h"
#include "scenes/demo/demo_components.h"
#include "scenes/demo/demo_scenes.h"

namespace pelko {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kTimeLimit = 60.0f;

}  // namespace

ScriptedSessionResult RunScriptedSession(std::uint64_t seed) {
    headless::HeadlessDriver driver({seed, 1080, 1920, kFrame});
    engine::Engine& engine = driver.engine();
    engine.OnFrameStart([] { platform::Http().Poll(); });
    demo::RegisterDemoScenes(engine.scenes());
    engine.scenes().LoadSceneNow(demo::kDemoStartScene);

    auto timeLeft = [&engine] { return engine.clock().unscaledTime() < kTimeLimit; };
    // The start scene waits for its downloads, which take real time: pace the frames.
    while (engine.scenes().activeName() == demo::kDemoStartScene && timeLeft()) {
        driver.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    const glm::vec2 taps[] = {{540, 1300}, {420, 900}, {660, 880}, {540, 600}, {530, 1310}};
    int tapped = 0;
    for (const glm::vec2& position : taps) {
        driver.Tap(position);
        driver.StepFor(0.3f);
        if (++tapped == 3) {
            driver.Pause();
            driver.Step(3);
            driver.Resume();
            driver.Step();
        }
    }

    auto* roundEnd = engine.FindObjectOfType<demo::DemoRoundEnd>();
    while ((roundEnd == nullptr || !roundEnd->finished) && timeLeft()) {
        driver.Step();
        roundEnd = engine.FindObjectOfType<demo::DemoRoundEnd>();
    }
    return {roundEnd != nullptr && roundEnd->finished, engine.clock().unscaledTimeAsDouble(),
            engine.clock().frameCount()};
}

}  // namespace pelko
