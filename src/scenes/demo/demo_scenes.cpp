/*
 * Gives the scene manager the builders of two scenes: a start scene that launches the
 * demonstration, and a playroom whose components for taps, score and round end work together over
 * the event bus.
 */
#include "scenes/demo/demo_scenes.h"

#include "core/analytics_initializer.h"
#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "scenes/demo/demo_components.h"

namespace pelko::demo {

void RegisterDemoScenes(engine::SceneManager& scenes) {
    scenes.Register(kDemoStartScene, [](engine::Scene& scene) {
        // Created ahead of the launcher, whose Awake already asks whether analytics is on.
        scene.CreateObject("Analytics").AddComponent<AnalyticsInitializer>();
        scene.CreateObject("Launcher").AddComponent<DemoLauncher>();
    });
    scenes.Register("DemoPlayroom", [](engine::Scene& scene) {
        auto& pelko = scene.CreateObject("Pelko");
        pelko.AddComponent<DemoTapReactor>();
        auto& score = scene.CreateObject("Score", &pelko);
        score.AddComponent<DemoScoreKeeper>().pointsToWin = 5;
        scene.CreateObject("RoundEnd").AddComponent<DemoRoundEnd>();
    });
}

}  // namespace pelko::demo
