/*
 * Runs the demonstration from launch to the end of a round. DemoLauncher starts three loads and a
 * waiting coroutine together; each load reports to Loaded, and its count lets the coroutine move
 * on through the ads scene. In the playroom DemoTapReactor sends points, DemoScoreKeeper adds them
 * up and sends EXIT at the target, and DemoRoundEnd marks the round finished. Those three share no
 * pointers and meet only on the event bus.
 */
#include "scenes/demo/demo_components.h"

#include <cstdio>
#include <string>

#include "ads/ads_transition.h"
#include "core/analytics_manager.h"
#include "core/data_manager.h"
#include "core/event_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/steady_clock.h"

namespace pelko::demo {

void DemoLauncher::Awake() {
    DataManager& data = DataManager::Manager();
    const int launches = data.GetInt(DataField::TIMES_APP_OPENED) + 1;
    data.SetInt(DataField::TIMES_APP_OPENED, launches);
    engine::log::Info("Launch number " + std::to_string(launches) + "; analytics " +
                      (AnalyticsManager::Manager().IsAnalyticsActive() ? "on" : "off"));
}

void DemoLauncher::Start() {
    DataManager& data = DataManager::Manager();
    // Taken before the loads start, so even one that calls back at once is measured from a valid
    // time.
    startedAt_ = engine::SecondsSinceStart();
    StartCoroutine(data.ReadLanguages([this](bool ok) { Loaded("Texts", ok); }));
    StartCoroutine(data.LoadConfig([this](bool ok) { Loaded("App configuration", ok); }));
    StartCoroutine(data.LoadAdsConfig([this](bool ok) { Loaded("Ads configuration", ok); }));
    StartCoroutine(OpenPlayroom());
}

void DemoLauncher::Loaded(const char* what, bool ok) {
    // Failures count as callbacks too, so a failed load does not hold up the start. Two good loads
    // and one failure give callbacks 3 and successes 2, logged as "2 of 3 succeeded".
    ++callbacks;
    successes += ok ? 1 : 0;
    engine::log::Info(std::string(what) + (ok ? " loaded" : " failed"));
    if (callbacks < 3) {
        return;
    }
    const double millis = (engine::SecondsSinceStart() - startedAt_) * 1000.0;
    char elapsed[32];
    std::snprintf(elapsed, sizeof elapsed, "%.1f", millis);
    engine::log::Info("Start-up loads: " + std::to_string(successes) + " of 3 succeeded in " +
                      elapsed + " ms");
    DataManager& data = DataManager::Manager();
    if (data.config) {
        engine::log::Info("Update pop-up text: " +
                          data.TextLanguages(data.config->versionPopUp.textDialog));
    }
    engine::log::Info("Game selector title: " + data.GetText().SELECT_GAME);
    engine::log::Info(std::string("Banners ") + (data.ShowBanner() ? "wanted" : "not wanted") +
                      "; ad unit for the splash: " + data.adsConfigParameters["Splash"]);
}

engine::Task DemoLauncher::OpenPlayroom() {
    // Relies on three loads that call back once each. A fourth load would need this 3 and the one
    // in Loaded changed together.
    auto allCalledBack = [this] { return callbacks == 3; };
    co_await engine::WaitUntil(allCalledBack);
    co_await engine::WaitSeconds{secondsBeforePlayroom};
    // Set before the ads scene loads, because that scene only passes through to the next one.
    DataManager::Manager().nextScene = "DemoPlayroom";
    auto load = engine().scenes().LoadSceneAsync(kAdsScene);
    // A null load counts as finished, so the coroutine ends instead of reading through a null
    // pointer.
    auto loaded = [load] { return load == nullptr || load->isDone; };
    co_await engine::WaitUntil(loaded);
}

// The playroom stands in for the talking scene; taps and the round's end have no report of
// their own in the app's vocabulary, so entering it is the only one.
void DemoTapReactor::Start() {
    AnalyticsManager::Manager().SendEnterSceneEvent(Scene::Talking);
}

void DemoTapReactor::Update() {
    for (const engine::Touch& touch : input().touches()) {
        // Only the first frame of a touch counts: a finger held or dragged gives one point, two
        // fingers landing together give two.
        if (touch.phase != engine::TouchPhase::Began) {
            continue;
        }
        engine::log::Info("Tap at (" + std::to_string(static_cast<int>(touch.position.x)) + ", " +
                          std::to_string(static_cast<int>(touch.position.y)) +
                          "): sending AddPoints(1)");
        EventManager::Manager().Send(Evento::ADD_POINTS, std::int32_t{1});
    }
}

DemoScoreKeeper::DemoScoreKeeper() {
    Handles<&DemoScoreKeeper::AddPoints>("AddPoints");
}

void DemoScoreKeeper::Awake() {
    EventManager::Manager().Listen(this, Evento::ADD_POINTS);
}

void DemoScoreKeeper::AddPoints(std::int32_t added) {
    points += added;
    engine::log::Info("Bus delivered AddPoints(" + std::to_string(added) + "): score " +
                      std::to_string(points));
    // Equality makes the round end once: taps after the fifth still raise the score, but 6 is not
    // 5, so EXIT is not sent again. Taps add one point each and cannot step over the target.
    if (points != pointsToWin) {
        return;
    }
    DataManager& data = DataManager::Manager();
    if (points > data.GetInt(DataField::BEST_SCORE)) {
        data.SetInt(DataField::BEST_SCORE, points);
        engine::log::Info("New best score " + std::to_string(points));
    }
    EventManager::Manager().Send(Evento::EXIT);
}

void DemoScoreKeeper::OnApplicationPause(bool pauseStatus) {
    // Once true, the flag survives the return to the front, when pauseStatus is false; nothing
    // here clears it.
    DataManager::Manager().fromPause = pauseStatus || DataManager::Manager().fromPause;
    engine::log::Info(pauseStatus ? "App sent to the background" : "App back in front");
}

DemoRoundEnd::DemoRoundEnd() {
    Handles<&DemoRoundEnd::Exit>("Exit");
}

void DemoRoundEnd::Awake() {
    EventManager::Manager().Listen(this, Evento::EXIT);
}

void DemoRoundEnd::Exit() {
    engine::log::Info("Bus delivered Exit: the round is over");
    finished = true;
}

}  // namespace pelko::demo
