/*
 * Runs the start-up as three loads whose results meet in the loading window, with pop-ups holding
 * back the configuration's report. Start launches the loads; languages and ads report on their
 * own, while CheckForPopUp first goes through the age gate and consent, or the version check,
 * before a good configuration counts as arrived. Once the window has what it needs it calls back
 * through ChangeToMainScene, which either leaves the scene or turns to the no-connection pop-up.
 * The current step is kept in state_, and late clicks, answers and load results are judged against
 * it and isShowingPopUp.
 */
#include "startup/splash.h"

#include <algorithm>
#include <charconv>

#include "ads/ads_loader.h"
#include "core/analytics_manager.h"
#include "core/data_manager.h"
#include "core/rating_utility.h"
#include "engine/engine.h"
#include "engine/frame_clock.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "platform/activity.h"
#include "platform/device.h"
#include "platform/services.h"
#include "startup/loading_window.h"
#include "ui/move_ui_element.h"
#include "ui/progressive_visibility.h"

namespace pelko {
namespace {

// Only the ads scene is loaded from here; the main scene's name is handed on through
// DataManager::nextScene.
constexpr const char* kMainScene = "TalkingScene";
constexpr const char* kAdsScene = "AdsScene";

void SetText(engine::ui::Text* element, const std::string& text) {
    if (element != nullptr) {
        element->text = text;
    }
}

// Adds to the handlers already on the button, so connecting twice makes one click run both.
// Pop-ups that share a button depend on Disconnect between uses.
void Connect(engine::ui::Button* button, std::function<void()> handler) {
    if (button != nullptr) {
        button->onClick.push_back(std::move(handler));
    }
}

// Empties the whole click list, whoever filled it, not just the handlers added by Connect.
void Disconnect(engine::ui::Button* button) {
    if (button != nullptr) {
        button->onClick.clear();
    }
}

void Fade(ProgressiveVisibility* background, bool show) {
    if (background == nullptr) {
        return;
    }
    if (show) {
        background->Show();
    } else {
        background->Hide();
    }
}

}  // namespace

Splash::Splash() = default;

// Records the wanted direction, one entry per panel, and the latest request replaces an earlier
// one. FollowSlides then starts the move at once if the panel is at rest, otherwise a later Update
// does.
void Splash::Slide(MoveUIelement* panel, bool in) {
    if (panel == nullptr) {
        return;
    }
    const auto it = std::find_if(slides_.begin(), slides_.end(),
                                 [panel](const auto& slide) { return slide.first == panel; });
    if (it == slides_.end()) {
        slides_.emplace_back(panel, in);
    } else {
        it->second = in;
    }
    FollowSlides();
}

void Splash::FollowSlides() {
    // A panel asked to go while it is still arriving (or the reverse) turns once it rests.
    for (const auto& [panel, in] : slides_) {
        // IsStartPosition means the panel is out of view. Wanted in and still at the start, or
        // wanted out and away from it, calls for a move; a panel already where it should be is
        // left alone, so calling this every frame does not make it swing back and forth.
        if (!panel->isMoving && panel->IsStartPosition() == in) {
            panel->gameObject().SetActive(true);
            panel->Move();
        }
    }
}

void Splash::Update() {
    FollowSlides();
}

// Both sides of each version comparison must come through here, since only the joined digits are
// compared: "2.1.0" gives 210 and "2.2.0" gives 220.
std::optional<std::int32_t> Splash::GetIntFromVersion(const std::string& version) {
    std::string digits = version;
    std::erase(digits, '.');
    std::int32_t value = 0;
    const char* first = digits.data();
    const char* last = digits.data() + digits.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // must be checked too: "1.0b" becomes "10b", reads as 10 and is refused. An empty string fails
    // with invalid_argument.
    if (error == std::errc() && end == last) {
        return value;
    }
    const std::string why = error == std::errc::result_out_of_range
                                ? ": \"" + digits + "\" does not fit in a 32-bit integer"
                                : ": \"" + digits + "\" is not a decimal integer";
    engine::log::Error("Error al parsea la version a int" + why);
    return std::nullopt;
}

void Splash::Start() {
    DataManager& data = DataManager::Manager();
    // The loads can outlast this component, so their callbacks hold a handle and look the
    // component up when called; a raw this could dangle.
    auto self = HandleAs<Splash>();
    auto call = [self](void (Splash::*method)(bool)) {
        return [self, method](bool ok) {
            if (Splash* splash = self.Get()) {
                (splash->*method)(ok);
            }
        };
    };
    StartCoroutine(data.ReadLanguages(call(&Splash::LoadLanguajes)));
    StartCoroutine(data.LoadConfig(call(&Splash::CheckForPopUp)));
    StartCoroutine(data.LoadAdsConfig(call(&Splash::CheckForAds)));
    Opened();
    // Turns the delay into a point on the frame clock: 25 seconds set in a scene that starts at 3
    // gives 28. It has to come before SplashTimer starts, which compares it with the current time.
    secondPassToScene += time().time();
    SetText(legalText, data.legalNotice);
    // The desktop asks no permission for the camera or the microphone, so nothing is touched
    // early on their account.
    StartCoroutine(SplashTimer());
}

void Splash::Opened() {
    DataManager& data = DataManager::Manager();
    data.SetInt(DataField::TIMES_APP_OPENED, data.GetInt(DataField::TIMES_APP_OPENED) + 1);
}

void Splash::LoadLanguajes(bool loaded) {
    if (loadingWindow != nullptr) {
        loadingWindow->Loading(LoadingItems::LANGUAGES, loaded);
    }
}

// A failed ads configuration counts as a failed load and leads to the no-connection pop-up,
// whereas a failed ad request still counts as arrived.
void Splash::CheckForAds(bool isLoaded) {
    if (!isLoaded) {
        if (loadingWindow != nullptr) {
            loadingWindow->Loading(LoadingItems::ADS, false);
        }
        return;
    }
    AdsLoader& ads = AdsLoader::Get();
    // An ad that already waits is not requested again, and no callback would come.
    if (ads.isLoadedInterstitial) {
        HandleOnAdLoaded();
        return;
    }
    auto self = HandleAs<Splash>();
    ads.CacheInterstitial(
        "Splash", false,
        [self] {
            if (Splash* splash = self.Get()) {
                splash->HandleOnAdLoaded();
            }
        },
        [self](const std::string& message) {
            if (Splash* splash = self.Get()) {
                splash->HandleOnAdFailedToLoad(message);
            }
        });
}

void Splash::HandleOnAdLoaded() {
    if (loadingWindow != nullptr) {
        loadingWindow->Loading(LoadingItems::ADS, true);
    }
}

void Splash::HandleOnAdFailedToLoad(const std::string&) {
    // A missing ad does not hold up the start.
    HandleOnAdLoaded();
}

// Failure is reported to the window at once. On success the report waits, because the CONFIG slot
// is what keeps the bar from filling while a question is open.
void Splash::CheckForPopUp(bool loaded) {
    isLoadedConfig = loaded;
    DataManager& data = DataManager::Manager();
    if (!loaded || !data.config) {
        if (loadingWindow != nullptr) {
            loadingWindow->Loading(LoadingItems::CONFIG, false);
        }
        return;
    }
    const platform::Device& device = platform::DeviceInfo();
    RatingUtility::ChangeMail(
        data.config->supportEmail,
        device.productName() + " " + device.appVersion() + " " + data.GetText().COMMENTS);
    // The flag is set once the first-run questions are answered, so a returning user skips them
    // and gets the version check instead.
    if (data.GetBool(DataField::NOT_FIRST_TIME)) {
        CheckForVersionPopUp();
        return;
    }
    const LanguageTexts& texts = data.GetText();
    SetText(ageGateQuestion, texts.AGE_GATE_TEXT);
    SetText(ageGateTextButton, texts.ACCEPT);
    Fade(backgroundPopUp, true);
    Slide(popUpAgeGate, true);
    // CheckForAnaliticsPopUp accepts an answer only in this state. CONFIG stays unreported, so the
    // bar can cover at most two of its three steps until the answer comes.
    state_ = SplashState::AgeGate;
    engine::log::Info("Splash: first run, asking for the year of birth");
}

void Splash::CheckForAnaliticsPopUp(bool isAdult) {
    // Drops a repeated answer, which would otherwise connect the consent buttons twice or undo a
    // later state.
    if (state_ != SplashState::AgeGate) {
        return;
    }
    // For an adult the background stays up, since the consent panel follows straight away; the
    // other path fades it out below.
    Slide(popUpAgeGate, false);
    if (isAdult) {
        auto self = HandleAs<Splash>();
        Connect(acceptButtonAnalytics, [self] {
            if (Splash* splash = self.Get()) {
                splash->AcceptAnalytics();
            }
        });
        Connect(cancelButtonAnalytics, [self] {
            if (Splash* splash = self.Get()) {
                splash->DeclineAnalytics();
            }
        });
        const LanguageTexts& texts = DataManager::Manager().GetText();
        SetText(popUpTextAnalytics, texts.POP_UP_ANALYTICS);
        SetText(buttonAcceptTextAnalytics, texts.YES);
        SetText(buttonCancelTextAnalytics, texts.NO);
        isShowingPopUp = true;
        Slide(popUpAnalytics, true);
        state_ = SplashState::Consent;
        return;
    }
    Fade(backgroundPopUp, false);
    isShowingPopUp = false;
    // Without an adult answer consent is not asked for and analytics is switched off. The first
    // run ends here, and CONFIG can be reported.
    AnalyticsManager::Manager().ToggleAnalytics(false);
    DataManager::Manager().SetBool(DataField::NOT_FIRST_TIME, true);
    state_ = SplashState::Loading;
    if (loadingWindow != nullptr) {
        loadingWindow->Loading(LoadingItems::CONFIG, isLoadedConfig);
    }
}

void Splash::AcceptAnalytics() {
    AnalyticsManager::Manager().ToggleAnalytics(true);
    ClosePopUpAnalytics();
}

void Splash::DeclineAnalytics() {
    AnalyticsManager::Manager().ToggleAnalytics(false);
    ClosePopUpAnalytics();
}

// Shared ending of both consent answers, which set the analytics switch before calling it. The
// CONFIG report comes last because it can complete the set of loads and call ChangeToMainScene
// from inside this call, which must find the pop-up flag and state already reset.
void Splash::ClosePopUpAnalytics() {
    Fade(backgroundPopUp, false);
    Slide(popUpAnalytics, false);
    Disconnect(acceptButtonAnalytics);
    Disconnect(cancelButtonAnalytics);
    isShowingPopUp = false;
    DataManager::Manager().SetBool(DataField::NOT_FIRST_TIME, true);
    state_ = SplashState::Loading;
    if (loadingWindow != nullptr) {
        loadingWindow->Loading(LoadingItems::CONFIG, isLoadedConfig);
    }
}

void Splash::CheckForVersionPopUp() {
    AnalyticsManager::Manager().SendEnterSceneEvent(Scene::Splash);
    DataManager& data = DataManager::Manager();
    // Relies on CheckForPopUp having found data.config filled before calling; it is not tested
    // again here.
    const ModelVersionPopUp& popUp = data.config->versionPopUp;
    const std::optional<std::int32_t> required = GetIntFromVersion(popUp.minVersion);
    if (!required) {
        return;
    }
    SetText(popUpText, data.TextLanguages(popUp.textDialog));
    SetText(buttonAcceptText, data.TextLanguages(popUp.buttonAccept));
    SetText(buttonCancelText, data.TextLanguages(popUp.buttonCancel));
    auto self = HandleAs<Splash>();
    auto call = [self](void (Splash::*method)()) {
        return [self, method] {
            if (Splash* splash = self.Get()) {
                (splash->*method)();
            }
        };
    };
    if (!popUp.dialogBlocking) {
        // The optional pop-up appears once per required version. With nothing stored, the app's
        // own version stands in: 210 against a required 220 shows it and stores 220, so the next
        // launch compares 220 with 220 and stays quiet until the configuration asks for more.
        std::int32_t seen = data.GetInt(DataField::LAST_VERSION_SHOWED);
        if (seen == 0) {
            const std::optional<std::int32_t> own =
                GetIntFromVersion(platform::DeviceInfo().appVersion());
            if (!own) {
                return;
            }
            seen = *own;
        }
        if (seen < *required && !isShowingPopUp) {
            Connect(acceptButton, call(&Splash::AcceptVersion));
            Connect(cancelButton, call(&Splash::CancelVersion));
            Connect(backgroundButton, call(&Splash::CancelVersion));
            if (cancelButton != nullptr) {
                cancelButton->gameObject().SetActive(true);
            }
            if (backgroundButton != nullptr) {
                backgroundButton->interactable = true;
            }
            data.SetInt(DataField::LAST_VERSION_SHOWED, *required);
            state_ = SplashState::UpdateOptional;
            ShowVersionPopUp();
            return;
        }
    } else {
        const std::optional<std::int32_t> own =
            GetIntFromVersion(platform::DeviceInfo().appVersion());
        if (!own) {
            return;
        }
        // The required pop-up compares the installed version each time and stores nothing, so it
        // returns at every launch until the app is updated.
        if (*own < *required && !isShowingPopUp) {
            Connect(acceptButton, call(&Splash::AcceptVersion));
            // Ends SplashTimer, so the no-connection fallback does not replace this pop-up. With
            // cancel hidden, the background inert and CONFIG unreported, the start goes no
            // further.
            isShowedNoConnection = true;
            if (cancelButton != nullptr) {
                cancelButton->gameObject().SetActive(false);
            }
            if (backgroundButton != nullptr) {
                backgroundButton->interactable = false;
            }
            state_ = SplashState::UpdateRequired;
            ShowVersionPopUp();
            return;
        }
    }
    SaltaPopUp();
}

// Releases the CONFIG report held back by the version check. Calling it again has no effect, as
// the window ignores repeated reports.
void Splash::SaltaPopUp() {
    if (loadingWindow != nullptr) {
        loadingWindow->Loading(LoadingItems::CONFIG, isLoadedConfig);
    }
}

// The caller sets state_ first, because the log line reads it to tell the two kinds apart.
void Splash::ShowVersionPopUp() {
    isShowingPopUp = true;
    Fade(backgroundPopUp, true);
    Slide(popUpVersionAndNoConnection, true);
    engine::log::Info(std::string("Splash: update pop-up shown, ") +
                      (state_ == SplashState::UpdateRequired ? "required" : "optional"));
}

void Splash::AcceptVersion() {
    const DataManager& data = DataManager::Manager();
    // The conditional produces a temporary string, and binding it to a const reference keeps it
    // alive to the end of the function.
    const std::string& url = data.config ? data.config->versionPopUp.urlStore : std::string();
    // The store page is a web address; any other kind of address in the configuration is not
    // handed on.
    if (platform::IsOpenableUrl(url)) {
        platform::CurrentActivity().OpenUrl(url);
    } else {
        engine::log::Warning("Splash: the store address \"" + url +
                             "\" is not an https address; nothing is opened");
    }
    // The optional pop-up stays on screen but no longer holds up the loading. A required update
    // reports nothing, so its button can be pressed again and the start stays blocked.
    if (state_ == SplashState::UpdateOptional) {
        SaltaPopUp();
    }
}

void Splash::CancelVersion() {
    Fade(backgroundPopUp, false);
    Slide(popUpVersionAndNoConnection, false);
    Disconnect(cancelButton);
    Disconnect(backgroundButton);
    Disconnect(acceptButton);
    // Must be cleared before the calls below, since ShowNoConection returns at once while a pop-up
    // counts as shown.
    isShowingPopUp = false;
    state_ = SplashState::Loading;
    // A waiting failure means all three loads have already reported, so there is nothing left for
    // SaltaPopUp to add.
    if (noConnectionWaiting) {
        ShowNoConection();
        return;
    }
    SaltaPopUp();
}

// Reuses the version pop-up's panel and buttons with other texts and handlers. Both the loading
// window's failure and SplashTimer lead here, and the first one to get through makes later calls
// return.
void Splash::ShowNoConection() {
    if (isShowingPopUp) {
        return;
    }
    noConnectionWaiting = false;
    // Stops the window's Update, so a bar that fills later cannot ask for the main scene behind
    // this pop-up.
    if (loadingWindow != nullptr) {
        loadingWindow->isActive = false;
    }
    auto self = HandleAs<Splash>();
    auto quit = [self] {
        if (Splash* splash = self.Get()) {
            splash->AcceptCancelNoConection();
        }
    };
    // Old version handlers may still be attached; left in place, they would run together with quit
    // on the same click.
    Disconnect(acceptButton);
    Disconnect(backgroundButton);
    Connect(acceptButton, quit);
    Connect(backgroundButton, quit);
    if (backgroundButton != nullptr) {
        backgroundButton->interactable = true;
    }
    if (cancelButton != nullptr) {
        cancelButton->gameObject().SetActive(false);
    }
    const LanguageTexts& texts = DataManager::Manager().GetText();
    SetText(popUpText, texts.NO_CONNECTION);
    SetText(buttonAcceptText, texts.ACCEPT);
    SetText(buttonCancelText, texts.CANCEL);
    isShowingPopUp = true;
    Fade(backgroundPopUp, true);
    Slide(popUpVersionAndNoConnection, true);
    state_ = SplashState::NoConnection;
    engine::log::Info("Splash: no-connection pop-up shown");
}

void Splash::AcceptCancelNoConection() {
    platform::CurrentActivity().Quit();
}

void Splash::ChangeToMainScene(bool isAllOK) {
    if (!isAllOK) {
        // The optional update pop-up can still be dismissed; the failure waits for that.
        if (isShowingPopUp && state_ == SplashState::UpdateOptional) {
            noConnectionWaiting = true;
            return;
        }
        ShowNoConection();
        return;
    }
    // The full bar asks every frame until the scene is replaced.
    if (state_ == SplashState::Leaving) {
        return;
    }
    state_ = SplashState::Leaving;
    // Set before the ads scene is loaded, so that the destination is already known when that scene
    // runs.
    DataManager::Manager().nextScene = kMainScene;
    engine().scenes().LoadScene(kAdsScene);
}

// Checks once per frame until the deadline, then acts at most once and ends. Before the first-run
// questions are answered it shows nothing, so a user still reading the age gate is not
// interrupted.
engine::Task Splash::SplashTimer() {
    while (true) {
        if (isShowedNoConnection) {
            co_return;
        }
        if (time().time() > secondPassToScene) {
            if (DataManager::Manager().GetBool(DataField::NOT_FIRST_TIME)) {
                ShowNoConection();
            }
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

}  // namespace pelko
