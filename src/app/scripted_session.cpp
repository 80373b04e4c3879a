/*
 * Plays a fixed script on a headless engine whose frames have a fixed length, so app time follows
 * the frames and not the wall clock. It waits out the start scene and the ad transition, makes
 * five taps, then steps until the round reports its end. Both waits share one limit of 60 seconds
 * of app time, and the result tells whether the round finished within it.
 */
#include "app/scripted_session.h"

#include <chrono>
#include <thread>

#include "ads/ads_transition.h"
#include "backends/headless/headless_driver.h"
#include "backends/headless/headless_timers.h"
#include "backends/headless/scripted_ad_sdk.h"
#include "engine/log.h"
#include "platform/http.h"
#include "platform/services.h"
#include "scenes/ads/ads_scene.h"
#include "scenes/demo/demo_components.h"
#include "scenes/demo/demo_scenes.h"

namespace pelko {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kTimeLimit = 60.0f;

// Installs services for the session and puts the previous ones back when it ends.
class ServicesRestorer {
  public:
    explicit ServicesRestorer(const platform::Services& services)
        : previous_(platform::Installed()) {
        platform::Install(services);
    }
    ~ServicesRestorer() { platform::Install(previous_); }
    ServicesRestorer(const ServicesRestorer&) = delete;
    ServicesRestorer& operator=(const ServicesRestorer&) = delete;

  private:
    platform::Services previous_;
};

}  // namespace

ScriptedSessionResult RunScriptedSession(std::uint64_t seed) {
    headless::HeadlessDriver driver({seed, 1080, 1920, kFrame});
    engine::Engine& engine = driver.engine();
    // Requests are polled as frames start, so the first loop has to keep stepping for the
    // downloads to arrive.
    engine.OnFrameStart([] { platform::Http().Poll(); });
    demo::RegisterDemoScenes(engine.scenes());
    RegisterAdsScene(engine.scenes());
    // No ad loads in a scripted session: the ad transition goes straight on.
    headless::ScriptedAdSdk ads;
    headless::HeadlessTimers timers;
    platform::Services services = platform::Installed();
    services.ads = &ads;
    services.timers = &timers;
    // Declared after `ads` and `timers`, so it is destroyed before them and the installed services
    // never point at dead objects.
    const ServicesRestorer restore(services);
    engine.scenes().LoadSceneNow(demo::kDemoStartScene);

    auto timeLeft = [&engine] { return engine.clock().unscaledTime() < kTimeLimit; };
    // The start scene waits for its downloads, which take real time: pace the frames. The ad
    // transition follows it.
    auto starting = [&engine] {
        const std::string& scene = engine.scenes().activeName();
        return scene == demo::kDemoStartScene || scene == kAdsScene;
    };
    while (starting() && timeLeft()) {
        driver.Step();
        // The limit is about 3600 frames; at 2 ms of sleep each, the downloads get at least some 7
        // seconds of real time.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    const glm::vec2 taps[] = {{540, 1300}, {420, 900}, {660, 880}, {540, 600}, {530, 1310}};
    int tapped = 0;
    for (const glm::vec2& position : taps) {
        driver.Tap(position);
        driver.StepFor(0.3f);
        // The trip to the background follows the third tap, at (660, 880), which leaves two taps
        // to be made after the return.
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
        // Looked up again after each frame, because the object may not exist yet or a scene change
        // may have replaced it.
        roundEnd = engine.FindObjectOfType<demo::DemoRoundEnd>();
    }
    return {roundEnd != nullptr && roundEnd->finished, engine.clock().unscaledTimeAsDouble(),
            engine.clock().frameCount()};
}

}  // namespace pelko
