// The interface controller of the main scene: the game selector that leads to the activity
// scenes, the collection panel, and the curtain. It routes a chosen scene through the ad
// transition scene with the banner at the top or the bottom, lowers the 3D camera when banners
// take the bottom of the screen, sends the app to the background on the back key, and rebuilds
// the main scene when the app comes back.
#pragma once

#include <functional>
#include <string>

#include "engine/task.h"
#include "ui/screen_banner_manager.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Text;
}

namespace pelko {

class MoveUIelement;
class ProgressiveVisibility;
class TalkingCollectionCell;

// Makes one collection cell under `parent` from the scene's cell template; nullptr when it
// cannot.
using CollectionCellTemplate = std::function<TalkingCollectionCell*(engine::GameObject& parent)>;

class TalkingUiController : public ScreenBannerManager {
  public:
    TalkingUiController();

    engine::ui::Text* selectorText = nullptr;
    MoveUIelement* gameSelector = nullptr;
    ProgressiveVisibility* UiBackground = nullptr;
    engine::GameObject* cortinilla = nullptr;
    engine::GameObject* collection = nullptr;
    engine::GameObject* verticalLayout = nullptr;
    CollectionCellTemplate CollectionCell;
    engine::GameObject* pelko = nullptr;
    engine::Transform* camera = nullptr;
    bool collectionIsSetted = false;
    std::string nextScene = "TalkingScene";

    // The scenes whose banner sits at the top of the screen.
    [[nodiscard]] static bool IsTopBannerScene(const std::string& scene);

    void OpenGameSelector();
    void CloseGameSelector();
    void OpenCollection();
    void OpenScene(const std::string& scene);

    // Bus handlers.
    void Exit();
    void SetOff();
    void ScreenCollection();

    [[nodiscard]] engine::Task ShowCollection();
    [[nodiscard]] engine::Task LoadSceneAsync(std::string scene);

  protected:
    // The set-up waits for the first frame, when the screen's size is known (Start).
    void Awake() override {}
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool pauseStatus) override;
};

}  // namespace pelko
