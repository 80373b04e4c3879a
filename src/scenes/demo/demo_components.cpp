#include "scenes/demo/demo_components.h"

#include <string>

#include "core/analytics_manager.h"
#include "core/data_manager.h"
#include "core/event_manager.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace pelko::demo {

void DemoLauncher::Awake() {
    DataManager& data = DataManager::Manager();
    const int launches = data.GetInt(DataField::TIMES_APP_OPENED) + 1;
    data.SetInt(DataField::TIMES_APP_OPENED, launches);
    engine::log::Info("Launch number " + std::to_string(launches) + "; analytics " +
                      (AnalyticsManager::Manager().IsAnalyticsActive() ? "on" : "off"));
}

void DemoLauncher::Start() {
    StartCoroutine(OpenPlayroom());
}

engine::Task DemoLauncher::OpenPlayroom() {
    co_await engine::WaitSeconds{secondsBeforePlayroom};
    DataManager::Manager().nextScene = "DemoPlayroom";
    auto load = engine().scenes().LoadSceneAsync(DataManager::Manager().nextScene);
    auto loaded = [load] { return load == nullptr || load->isDone; };
    co_await engine::WaitUntil(loaded);
}

void DemoTapReactor::Start() {
    AnalyticsManager::Manager().SendEnterSceneEvent(Scene::Talking);
}

void DemoTapReactor::Update() {
    for (const engine::Touch& touch : input().touches()) {
        if (touch.phase != engine::TouchPhase::Began) {
            continue;
        }
        engine::log::Info("Tap at (" + std::to_string(static_cast<int>(touch.position.x)) + ", " +
                          std::to_string(static_cast<int>(touch.position.y)) +
                          "): sending AddPoints(1)");
        AnalyticsManager::Manager().SendInteractionEvent(Scene::Talking,
                                                         InteractionType::ButtonPressed, "DemoTap");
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
    AnalyticsManager::Manager().SendDesignEvent("GameCompleted", Scene::Talking);
    finished = true;
}

}  // namespace pelko::demo
