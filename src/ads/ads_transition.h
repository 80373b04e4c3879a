// The one component of "AdsScene", through which every change of scene passes: it shows the
// full-screen ad if one is ready and the pacing gate allows, waits for it to close (for as
// long as that takes), then moves the full-screen ad cycle one step on and opens the scene
// named by DataManager's nextScene.
#pragma once

#include <string>

#include "engine/component.h"

namespace engine {
class Engine;
}

namespace pelko {

inline constexpr const char* kAdsScene = "AdsScene";

// Leaves the current scene for `sceneName` the way every scene change goes: through
// "AdsScene", which may show a full-screen ad first.
void LoadThroughAdsScene(engine::Engine& engine, std::string sceneName);

class AdsTransition : public engine::Component {
  public:
    // This pass showed a full-screen ad and waits for it to close.
    bool wasInterstitialLoaded = false;

    void GoToNextScene();
    // Given to the ad manager's ShowInterstitial; they arrive on the main loop.
    void HandleOnAdClosed();
    void HandleOnAdFailedToLoad(const std::string& message);

  protected:
    void Awake() override;

  private:
    bool passEnded_ = false;
};

}  // namespace pelko
