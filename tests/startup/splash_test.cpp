/*
 * Drives the start-up screen through whole app launches on a headless platform and checks which
 * pop-up it shows, what it stores and where it goes next. Each launch leaves the old scene, renews
 * the process-wide objects, plants the downloaded documents or withholds them, and loads the
 * splash again, while the preferences carry over from one launch to the next. Tests therefore set
 * preferences and the config before launching, then answer the ad request, tap the pop-ups and
 * step frame time until the bar or the 25 s fallback has had its turn.
 */
#include "startup/splash.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <glm/mat3x3.hpp>
#include <thread>

#include "ads/ads_loader.h"
#include "core/analytics_manager.h"
#include "core/data_manager.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scenes/ads/ads_scene.h"
#include "scenes/splash/splash_scene.h"
#include "startup/age_gate/ui_age_gate.h"
#include "startup/loading_window.h"
#include "support/headless_test.h"
#include "ui/move_ui_element.h"

namespace {

using pelko::DataField;
using pelko::DataManager;
using pelko::LoadingItems;
using pelko::Splash;
using pelko::SplashState;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

enum class Network { Online, Offline };

class SplashTest : public testing_support::HeadlessTest {
  protected:
    SplashTest() {
        services.device.dataPath = PELKO_SOURCE_DATA_FOLDER;
        services.device.version = "2.1.3";
        // A fixed date, so that the birth years picked in the age-gate tests, 2009 and 2010, do
        // not drift across the age limit with the real clock.
        services.device.now = {2024, 6, 15, 10, 0, 0};
        auto& scenes = engine().scenes();
        pelko::RegisterSplashScene(scenes);
        pelko::RegisterAdsScene(scenes);
        // Both scenes are empty: the first is checked by name as the destination, the second is
        // somewhere to stand between two launches.
        scenes.Register("TalkingScene", [](engine::Scene&) {});
        scenes.Register("Away", [](engine::Scene&) {});
    }

    // One start of the app: the process-wide objects are new, the preferences are kept. Online,
    // the two documents have arrived (the loaders answer at once); offline they fail.
    void Launch(Network network = Network::Online, bool adsArrive = true) {
        // Leaves the previous splash first, so that its objects are not still on screen when the
        // process-wide objects they use are replaced.
        engine().scenes().LoadSceneNow("Away");
        pelko::ResetProcessObjects();
        if (network == Network::Online) {
            DataManager& data = DataManager::Manager();
            // Must follow the reset, which renews the manager, and precede the scene load, where
            // the splash looks for it. The config is copied, so a change to the fixture's member
            // counts from the next launch on.
            data.config = config;
        }
        // Kept apart from the config so that a launch can have the config but no ads: the update
        // pop-up then appears while the ads load fails behind it.
        if (network == Network::Online && adsArrive) {
            DataManager& data = DataManager::Manager();
            pelko::ModelAdsConfig ads;
            ads.hasInterstitial = true;
            ads.parameters = {{"Splash", "unit-splash"}};
            data.adsConfig = ads;
            data.adsConfigParameters["Splash"] = "unit-splash";
        }
        ASSERT_TRUE(engine().scenes().LoadSceneNow(pelko::kSplashScene));
        driver.Step();
        // Fetched anew on every launch, since the pointer from the launch before belongs to a
        // scene that has been left.
        splash = engine().FindObjectOfType<Splash>();
        ASSERT_NE(splash, nullptr);
    }
    void Later(Network network = Network::Online) {
        // Marks the first run as done before launching, so the age gate and the consent question
        // are skipped and the update check runs.
        DataManager::Manager().SetBool(DataField::NOT_FIRST_TIME, true);
        Launch(network);
    }

    // The splash's full-screen ad answers; a failed one lets the transition go straight on.
    void AdFails() {
        // Needs a launch that has already requested an ad; the newest request is the one that gets
        // the answer.
        ASSERT_NE(services.ads.last(), nullptr);
        services.ads.last()->Fail("no fill");
    }

    // Taps the middle of an element as it is drawn.
    void Tap(const engine::GameObject* element) {
        ASSERT_NE(element, nullptr);
        const auto* rect = element->GetComponent<engine::ui::RectTransform>();
        // The third coordinate of 1 lets the 3x3 matrix apply its translation as well as its scale
        // and rotation, so the tap follows a panel that has moved.
        const glm::vec3 point = rect->ScreenMatrix() * glm::vec3(rect->ScreenRect().center(), 1);
        driver.Tap({point.x, point.y});
        driver.Step(2);  // down, then up
    }
    void Tap(const engine::ui::Button* button) {
        ASSERT_NE(button, nullptr);
        Tap(&button->gameObject());
    }
    void TapBackground() {
        // This point has to stay clear of the pop-up's buttons: the required-update test counts
        // store openings, and a hit on the accept button would add one.
        driver.Tap({540.0f, 1880.0f});
        driver.Step(2);
    }

    [[nodiscard]] std::string Scene() { return engine().scenes().activeName(); }
    [[nodiscard]] const pelko::LoadingWindow& Window() const { return *splash->loadingWindow; }
    [[nodiscard]] int Opened() const {
        return DataManager::Manager().GetInt(DataField::TIMES_APP_OPENED);
    }
    [[nodiscard]] bool PanelIsIn(const pelko::MoveUIelement* panel) const {
        // Tells only that the panel is not at its start position, which can also hold in
        // mid-slide, so tests settle before asking.
        return !panel->IsStartPosition();
    }
    // The default covers one slide of a panel; tests where one panel leaves and another arrives
    // pass 1.2 s.
    void Settle(float seconds = 0.6f) { driver.StepFor(seconds); }
    // Steps until the bar has had time to fill and the ad transition to pass.
    void RunOut() { driver.StepFor(3.0f); }

    pelko::ModelConfig config = [] {
        pelko::ModelConfig c;
        c.supportEmail = "help@pelko.example";
        // Reads as 200 against the app's 213, so no update pop-up appears unless a test raises it.
        c.versionPopUp.minVersion = "2.0.0";
        c.versionPopUp.urlStore = "https://store.example/pelko";
        c.versionPopUp.textDialog = {"New version", "Nueva versión"};
        c.versionPopUp.buttonAccept = {"Update", "Actualizar"};
        c.versionPopUp.buttonCancel = {"Later", "Más tarde"};
        return c;
    }();
    Splash* splash = nullptr;
};

TEST_F(SplashTest, AGrownUpsFirstRunAsksTheYearThenConsentAndOnlyThenLeaves) {
    Launch();
    EXPECT_EQ(Opened(), 1);
    EXPECT_EQ(splash->legalText->text, DataManager::Manager().legalNotice);
    // The address comes from the config's supportEmail, so the config is already in use while the
    // age gate is still up.
    EXPECT_EQ(services.review.feedbackAddress, "help@pelko.example");
    EXPECT_EQ(services.review.feedbackSubject, "Pelko Playroom 2.1.3 Comments");
    EXPECT_EQ(splash->state(), SplashState::AgeGate);
    EXPECT_EQ(splash->ageGateQuestion->text, DataManager::Manager().GetText().AGE_GATE_TEXT);
    ASSERT_NE(services.ads.last(), nullptr);
    // With the ad loaded as well, nothing but the unanswered question can be holding the splash
    // during the run-out below.
    services.ads.last()->Load();
    Settle();
    ASSERT_TRUE(PanelIsIn(splash->popUpAgeGate));
    RunOut();
    EXPECT_EQ(Scene(), "Splash") << "the start waits for the answer";

    const auto& gate = *engine().FindObjectOfType<pelko::AgeGate::UiAgeGate>();
    Tap(gate.gameObject().FindChild("Accept"));  // 2009
    EXPECT_EQ(splash->state(), SplashState::Consent);
    EXPECT_EQ(splash->popUpTextAnalytics->text, DataManager::Manager().GetText().POP_UP_ANALYTICS);
    EXPECT_EQ(splash->buttonAcceptTextAnalytics->text, "Yes");
    Settle();
    EXPECT_FALSE(PanelIsIn(splash->popUpAgeGate));
    RunOut();
    EXPECT_EQ(Scene(), "Splash");
    // Answering the age alone does not end the first run: the flag is still unset, so a start
    // broken off here would ask again.
    EXPECT_FALSE(DataManager::Manager().GetBool(DataField::NOT_FIRST_TIME));

    Tap(splash->acceptButtonAnalytics);
    EXPECT_TRUE(pelko::AnalyticsManager::Manager().IsAnalyticsActive());
    EXPECT_TRUE(DataManager::Manager().GetBool(DataField::NOT_FIRST_TIME));
    // With no handler left, a second tap on the button cannot give the consent answer twice.
    EXPECT_TRUE(splash->acceptButtonAnalytics->onClick.empty()) << "disconnected";
    driver.StepFor(2.0f);
    EXPECT_EQ(Scene(), "AdsScene") << "the loaded splash ad is on screen";
    ASSERT_TRUE(services.ads.last()->showing());
    // Closing the ad is what lets the transition finish and load the scene named in nextScene.
    services.ads.last()->Close();
    driver.Step(2);
    EXPECT_EQ(Scene(), "TalkingScene");
    EXPECT_EQ(DataManager::Manager().nextScene, "TalkingScene");
    EXPECT_THAT(services.analytics.designEvents, Not(Contains("EnterScene:Splash")))
        << "no update check on the first run";
}

// One year later on the wheel than the grown-up's 2009 and the answer leads straight back to
// Loading: the first run is marked done and analytics stay off without the question being put.
TEST_F(SplashTest, AChildsFirstRunSkipsConsentAndGoesOnAtOnce) {
    Launch();
    AdFails();
    Settle();
    const auto& gate = *engine().FindObjectOfType<pelko::AgeGate::UiAgeGate>();
    Tap(gate.gameObject().FindChild("Next"));
    Settle(0.3f);  // the wheel turns to 2010
    Tap(gate.gameObject().FindChild("Accept"));
    EXPECT_EQ(splash->state(), SplashState::Loading);
    EXPECT_FALSE(PanelIsIn(splash->popUpAnalytics));
    EXPECT_FALSE(pelko::AnalyticsManager::Manager().IsAnalyticsActive());
    EXPECT_TRUE(DataManager::Manager().GetBool(DataField::NOT_FIRST_TIME));
    RunOut();
    EXPECT_EQ(Scene(), "TalkingScene");
}

TEST_F(SplashTest, AnOptionalUpdateIsShownOncePerMinimumVersion) {
    // Reads as 214, one above the app's 213, which is enough to offer the update.
    config.versionPopUp.minVersion = "2.1.4";
    pelko::AnalyticsManager::Manager().ToggleAnalytics(true);
    struct Case {
        const char* answer;
        bool opensStore;
    };
    for (const Case c : {Case{"accept", true}, Case{"cancel", false}, Case{"background", false}}) {
        SCOPED_TRACE(c.answer);
        // Each case leaves 214 behind, which would keep the pop-up from showing in the next one,
        // so the memory is cleared first.
        DataManager::Manager().SetInt(DataField::LAST_VERSION_SHOWED, 0);
        // The list of opened links grows over all the launches of this test, so each case compares
        // with its own starting size.
        const auto opened = services.activity.opened().size();
        Later();
        AdFails();
        Settle();
        ASSERT_EQ(splash->state(), SplashState::UpdateOptional);
        // The version is remembered as soon as the pop-up is shown, before any answer is given.
        EXPECT_EQ(DataManager::Manager().GetInt(DataField::LAST_VERSION_SHOWED), 214);
        EXPECT_EQ(splash->popUpText->text, "New version");
        EXPECT_TRUE(splash->cancelButton->gameObject().activeSelf());
        EXPECT_THAT(services.analytics.designEvents, Contains("EnterScene:Splash"));
        driver.StepFor(30.0f);
        EXPECT_EQ(Scene(), "Splash") << "neither the bar nor the late fallback passes it";
        EXPECT_EQ(splash->state(), SplashState::UpdateOptional);

        const std::string answer = c.answer;
        if (answer == "accept") {
            Tap(splash->acceptButton);
        } else if (answer == "cancel") {
            Tap(splash->cancelButton);
        } else {
            TapBackground();
        }
        EXPECT_EQ(services.activity.opened().size(), opened + (c.opensStore ? 1 : 0));
        RunOut();
        EXPECT_EQ(Scene(), "TalkingScene");

        // LAST_VERSION_SHOWED is left at 214 this time, so the same config leads straight to
        // Loading.
        Later();  // the same minimum version: not again
        AdFails();
        EXPECT_EQ(splash->state(), SplashState::Loading);
        RunOut();
        EXPECT_EQ(Scene(), "TalkingScene");
    }
}

TEST_F(SplashTest, ARequiredUpdateHoldsEveryStartWithNoWayPast) {
    config.versionPopUp.minVersion = "2.1.4";
    config.versionPopUp.dialogBlocking = true;
    // The second start shows that having been shown once does not silence a required update,
    // unlike an optional one.
    for (int start = 1; start <= 2; ++start) {
        Later();
        AdFails();
        Settle();
        ASSERT_EQ(splash->state(), SplashState::UpdateRequired);
        EXPECT_FALSE(splash->cancelButton->gameObject().activeSelf());
        TapBackground();
        // Goes well past the 25 s fallback, which must not replace the blocking pop-up with the
        // no-connection one.
        driver.StepFor(40.0f);
        EXPECT_EQ(Scene(), "Splash");
        EXPECT_EQ(splash->state(), SplashState::UpdateRequired);
        EXPECT_FALSE(logs.Contains("Splash: no-connection pop-up shown"));
        Tap(splash->acceptButton);
        Tap(splash->acceptButton);
        // Both taps count, so the button stays connected after use: the total is 2 after the first
        // start and 4 after the second.
        EXPECT_EQ(services.activity.opened().size(), 2u * static_cast<std::size_t>(start));
        EXPECT_EQ(Scene(), "Splash");
    }
    EXPECT_THAT(services.activity.opened(), Contains("https://store.example/pelko"));
    EXPECT_EQ(Opened(), 2);
}

TEST_F(SplashTest, VersionsCompareAsNumbersWithoutTheirDots) {
    struct Case {
        const char* app;
        const char* minimum;
        bool blocking;
        SplashState expected;
    };
    // The dots are dropped and the remaining digits read as one number, so length matters: 2.1.10
    // becomes 2110 and passes a minimum of 2.2, which is 22. Likewise 2.1.3 gives 213, above 210
    // for 2.10 but below 220 for 2.2.0. Equal numbers ask for no update.
    for (const Case c : {Case{"2.1.10", "2.2", false, SplashState::Loading},
                         Case{"2.1.10", "2.2", true, SplashState::Loading},
                         Case{"2.1.3", "2.1.4", false, SplashState::UpdateOptional},
                         Case{"2.1.3", "2.1.3", true, SplashState::Loading},
                         Case{"2.1.3", "2.10", true, SplashState::Loading},
                         Case{"2.1.3", "2.2.0", true, SplashState::UpdateRequired}}) {
        SCOPED_TRACE(std::string(c.app) + " against " + c.minimum);
        services.device.version = c.app;
        config.versionPopUp.minVersion = c.minimum;
        config.versionPopUp.dialogBlocking = c.blocking;
        DataManager::Manager().SetInt(DataField::LAST_VERSION_SHOWED, 0);
        Later();
        EXPECT_EQ(splash->state(), c.expected);
        // The config item is ticked off at once when no update is due; either update pop-up holds
        // it back, and the bar with it.
        EXPECT_EQ(Window().control[static_cast<int>(LoadingItems::CONFIG)],
                  c.expected == SplashState::Loading);
    }

    struct Parse {
        const char* text;
        std::optional<std::int32_t> value;
        const char* why;
    };
    const std::string error = "Error al parsea la version a int: ";
    // The values around 2147483647, the largest 32-bit signed integer, pin down the overflow edge.
    // Only dots are removed: a leading space stays in the text and makes it invalid, as does an
    // empty string.
    for (const Parse p :
         {Parse{"2.1.3", 213, ""}, Parse{"2.10", 210, ""}, Parse{"2.1.10", 2110, ""},
          Parse{"2147.483.647", 2147483647, ""},
          Parse{"2147.483.648", std::nullopt, "\"2147483648\" does not fit in a 32-bit integer"},
          Parse{"9999.9999.9999.9999.9", std::nullopt,
                "\"99999999999999999\" does not fit in a 32-bit integer"},
          Parse{"2.1a", std::nullopt, "\"21a\" is not a decimal integer"},
          Parse{"", std::nullopt, "\"\" is not a decimal integer"},
          Parse{" 2.1", std::nullopt, "\" 21\" is not a decimal integer"}}) {
        SCOPED_TRACE(p.text);
        // Each case needs an empty log, because a failure must write exactly one line and a
        // success none.
        logs.Clear();
        EXPECT_EQ(Splash::GetIntFromVersion(p.text), p.value);
        if (p.value) {
            EXPECT_TRUE(logs.Lines().empty());
        } else {
            EXPECT_THAT(logs.Lines(), ElementsAre(error + p.why));
        }
    }
}

TEST_F(SplashTest, AMinimumVersionThatIsNoNumberEndsAtTheLateFallback) {
    // The text yields no number, so the config item is never ticked off and the splash stays in
    // Loading, with no pop-up, until the fallback.
    config.versionPopUp.minVersion = "two";
    Later();
    AdFails();
    EXPECT_TRUE(
        logs.Contains("Error al parsea la version a int: \"two\" is not a decimal integer"));
    driver.StepFor(20.0f);
    EXPECT_EQ(splash->state(), SplashState::Loading);
    EXPECT_FALSE(Window().control[static_cast<int>(LoadingItems::CONFIG)]);
    // Brings the total to 26 s, just past the 25 s fallback; the check at 20 s showed that it had
    // not come early.
    driver.StepFor(6.0f);
    EXPECT_EQ(splash->state(), SplashState::NoConnection);
    EXPECT_FALSE(Window().isActive);
}

TEST_F(SplashTest, OfflineTheNoConnectionPopUpComesAtOnceAndBothItsWaysOutQuit) {
    for (const bool firstRun : {false, true}) {
        SCOPED_TRACE(firstRun ? "first run" : "later run");
        // Both kinds of start are tried because the missing connection has to win over the age
        // gate on a first run too.
        DataManager::Manager().SetBool(DataField::NOT_FIRST_TIME, !firstRun);
        const int quits = services.activity.quitRequests();
        Launch(Network::Offline);
        Settle();
        EXPECT_EQ(splash->state(), SplashState::NoConnection) << "without waiting 25 s";
        EXPECT_FALSE(PanelIsIn(splash->popUpAgeGate));
        EXPECT_TRUE(PanelIsIn(splash->popUpVersionAndNoConnection));
        EXPECT_EQ(splash->popUpText->text, DataManager::Manager().GetText().NO_CONNECTION);
        EXPECT_FALSE(splash->cancelButton->gameObject().activeSelf());
        EXPECT_FALSE(Window().isActive);
        Tap(splash->acceptButton);
        EXPECT_EQ(services.activity.quitRequests(), quits + 1);
        // The headless platform only counts quit requests and the scene stays, so the second way
        // out can be tried in the same launch.
        TapBackground();
        EXPECT_EQ(services.activity.quitRequests(), quits + 2);
        EXPECT_EQ(Scene(), "Splash");
    }
}

TEST_F(SplashTest, APanelAnsweredWhileItSlidesStillEndsWhereTheAnswerSendsIt) {
    Launch();
    AdFails();
    // Calls the handler directly, as the age gate's answer would, because a tap would first need
    // the panel to have arrived.
    splash->CheckForAnaliticsPopUp(true);  // the age gate is still on its way in
    Settle(1.2f);
    EXPECT_FALSE(PanelIsIn(splash->popUpAgeGate));
    EXPECT_TRUE(PanelIsIn(splash->popUpAnalytics));

    // The update pop-up is cancelled as it arrives; the ads had failed, so the no-connection
    // pop-up follows at once on the same panel.
    config.versionPopUp.minVersion = "2.1.4";
    DataManager::Manager().SetBool(DataField::NOT_FIRST_TIME, true);
    // The config arrives and the ads do not, so the update pop-up opens with a failed load already
    // behind it.
    Launch(Network::Online, false);
    ASSERT_EQ(splash->state(), SplashState::UpdateOptional);
    // Three frames are enough for the ads failure to reach the bar but too few for the panel to
    // finish its slide; the two asserts below confirm both.
    driver.Step(3);
    ASSERT_TRUE(Window().control[static_cast<int>(LoadingItems::ADS)]);
    ASSERT_TRUE(splash->popUpVersionAndNoConnection->isMoving);
    splash->CancelVersion();
    EXPECT_EQ(splash->state(), SplashState::NoConnection);
    Settle(1.2f);
    EXPECT_TRUE(PanelIsIn(splash->popUpVersionAndNoConnection));
    EXPECT_EQ(splash->popUpText->text, DataManager::Manager().GetText().NO_CONNECTION);
}

// The ads fail while the optional update pop-up is up and the user first opens the store,
// then says later (past the 25 s fallback): the no-connection pop-up comes then, not never.
TEST_F(SplashTest, LoadsThatFailBehindTheUpdatePopUpEndInTheNoConnectionPopUp) {
    config.versionPopUp.minVersion = "2.1.4";
    DataManager::Manager().SetBool(DataField::NOT_FIRST_TIME, true);
    Launch(Network::Online, false);
    Settle();
    ASSERT_EQ(splash->state(), SplashState::UpdateOptional);
    // Opening the store does not dismiss the pop-up, so the state stays UpdateOptional while the
    // 25 s pass.
    Tap(splash->acceptButton);
    driver.StepFor(30.0f);
    EXPECT_EQ(splash->state(), SplashState::UpdateOptional) << "the pop-up keeps the screen";
    // Cancelling gives up the screen, and only then can the failure that was waiting behind the
    // pop-up be shown.
    Tap(splash->cancelButton);
    Settle(1.2f);
    EXPECT_EQ(splash->state(), SplashState::NoConnection);
    EXPECT_TRUE(PanelIsIn(splash->popUpVersionAndNoConnection));
    EXPECT_EQ(splash->popUpText->text, DataManager::Manager().GetText().NO_CONNECTION);
}

TEST_F(SplashTest, EveryStartCountsOnce) {
    // Mixes first and later runs, online and offline: the counter lives in the preferences, so it
    // survives the renewed process objects and goes up by one per launch whatever the outcome.
    Launch(Network::Offline);
    Launch();
    Later();
    Later(Network::Offline);
    EXPECT_EQ(Opened(), 4);
}

TEST_F(SplashTest, TheAdsAnswerReachesTheBarOnTheMainLoop) {
    for (const bool loads : {true, false}) {
        Later();
        // One index serves both arrays: control tells that an item has been answered, values
        // whether it lets the start go on.
        const auto ads = static_cast<std::size_t>(LoadingItems::ADS);
        EXPECT_FALSE(Window().control[ads]);
        const std::thread::id raisedOn =
            loads ? services.ads.last()->Load() : services.ads.last()->Fail("no fill");
        // The headless ad raises its callback on another thread and returns that thread's id, as a
        // real SDK may do. The answer must then wait for the next frame before it touches the bar.
        EXPECT_NE(raisedOn, std::this_thread::get_id());
        EXPECT_FALSE(Window().control[ads]) << "not on the SDK's thread";
        driver.Step();
        EXPECT_TRUE(Window().control[ads]);
        EXPECT_TRUE(Window().values[ads]) << "a missing ad does not hold the start up";
    }
}

}  // namespace
