#include "ads/ads_transition.h"

#include "ads/ads_loader.h"
#include "core/data_manager.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace pelko {
namespace {

// Where a pass goes when nextScene names no scene: the main scene, rather than a child left
// in front of a waiting screen.
constexpr const char* kFallbackScene = "TalkingScene";

}  // namespace

void LoadThroughAdsScene(engine::Engine& engine, std::string sceneName) {
    DataManager::Manager().nextScene = std::move(sceneName);
    engine.scenes().LoadScene(kAdsScene);
}

void AdsTransition::Awake() {
    // The callbacks may come after the scene has gone; a handle tells.
    auto self = HandleAs<AdsTransition>();
    wasInterstitialLoaded = AdsLoader::Get().ShowInterstitial(
        [self] {
            if (auto* transition = self.Get()) {
                transition->HandleOnAdClosed();
            }
        },
        [self](const std::string& message) {
            if (auto* transition = self.Get()) {
                transition->HandleOnAdFailedToLoad(message);
            }
        });
    if (!wasInterstitialLoaded) {
        GoToNextScene();
    }
}

void AdsTransition::HandleOnAdClosed() {
    if (wasInterstitialLoaded) {
        GoToNextScene();
    }
}

void AdsTransition::HandleOnAdFailedToLoad(const std::string&) {
    if (wasInterstitialLoaded) {
        GoToNextScene();
    }
}

void AdsTransition::GoToNextScene() {
    // Closed and failed may both arrive for one ad; the pass ends once.
    if (passEnded_) {
        return;
    }
    passEnded_ = true;
    AdsLoader& ads = AdsLoader::Get();
    const int32_t n = ads.timesSceneChange;
    if (n == 1) {
        ads.StartInterstitialTimer();
    } else if (n >= 2) {
        ads.CacheInterstitial("interstitial", false);
    }
    ads.timesSceneChange = n + 1;
    const std::string next = DataManager::Manager().nextScene;
    engine::SceneManager& scenes = engine().scenes();
    if (scenes.IsRegistered(next)) {
        scenes.LoadScene(next);
        return;
    }
    engine::log::Warning("--->ADS nextScene \"" + next + "\" is no scene of the app; opening " +
                         kFallbackScene);
    scenes.LoadScene(kFallbackScene);
}

}  // namespace pelko
