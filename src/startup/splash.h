// The first scene's controller: while the loading bar fills it reads the texts, downloads the
// app and ads configurations, counts the launch and pre-loads a full-screen ad; then, by what
// came back and whether this is the first run, it asks the birth year and, for a grown-up, the
// analytics consent, or shows the update pop-up, or the no-connection pop-up. With every load
// in and nobody held by a pop-up it leaves for the main scene through the ad transition.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/task.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace pelko {

class LoadingWindow;
class MoveUIelement;
class ProgressiveVisibility;

enum class SplashState {
    Loading,
    AgeGate,
    Consent,
    UpdateOptional,
    UpdateRequired,
    NoConnection,
    Leaving
};

class Splash : public engine::Component {
  public:
    Splash();

    // Scene-set.
    ProgressiveVisibility* backgroundPopUp = nullptr;
    MoveUIelement* popUpVersionAndNoConnection = nullptr;
    MoveUIelement* popUpAnalytics = nullptr;
    MoveUIelement* popUpAgeGate = nullptr;
    engine::ui::Button* acceptButton = nullptr;
    engine::ui::Button* cancelButton = nullptr;
    engine::ui::Button* backgroundButton = nullptr;
    engine::ui::Text* popUpText = nullptr;
    engine::ui::Text* buttonAcceptText = nullptr;
    engine::ui::Text* buttonCancelText = nullptr;
    engine::ui::Button* acceptButtonAnalytics = nullptr;
    engine::ui::Button* cancelButtonAnalytics = nullptr;
    engine::ui::Text* popUpTextAnalytics = nullptr;
    engine::ui::Text* buttonAcceptTextAnalytics = nullptr;
    engine::ui::Text* buttonCancelTextAnalytics = nullptr;
    engine::ui::Text* ageGateQuestion = nullptr;
    engine::ui::Text* ageGateTextButton = nullptr;
    engine::ui::Text* legalText = nullptr;
    LoadingWindow* loadingWindow = nullptr;

    // Seconds until the late fallback; a frame-clock deadline once the scene starts.
    float secondPassToScene = 25.0f;
    bool isShowingPopUp = false;
    bool isShowedNoConnection = false;
    // The loads failed while the optional update pop-up was up: the no-connection pop-up
    // follows once that one is dismissed.
    bool noConnectionWaiting = false;
    bool isLoadedConfig = false;

    // The age gate's answer.
    void CheckForAnaliticsPopUp(bool isAdult);
    // The loading window's request: true when everything arrived, false when a load failed.
    void ChangeToMainScene(bool isAllOK);

    void LoadLanguajes(bool loaded);
    void CheckForAds(bool isLoaded);
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& message);
    void CheckForPopUp(bool loaded);
    void AcceptAnalytics();
    void DeclineAnalytics();
    void CheckForVersionPopUp();
    void AcceptVersion();
    void CancelVersion();
    void ShowNoConection();
    void AcceptCancelNoConection();

    [[nodiscard]] SplashState state() const { return state_; }

    // A dotted version as one number: the dots removed, the rest read as a decimal 32-bit
    // integer ("2.1.10" is 2110). Nothing, with a console line, for anything else.
    static std::optional<std::int32_t> GetIntFromVersion(const std::string& version);

  protected:
    void Start() override;
    void Update() override;

  private:
    void Opened();
    void ShowVersionPopUp();
    void ClosePopUpAnalytics();
    void SaltaPopUp();
    engine::Task SplashTimer();
    // Sends a panel in or out, now or once its slide in progress ends.
    void Slide(MoveUIelement* panel, bool in);
    void FollowSlides();

    SplashState state_ = SplashState::Loading;
    std::vector<std::pair<MoveUIelement*, bool>> slides_;
};

}  // namespace pelko
