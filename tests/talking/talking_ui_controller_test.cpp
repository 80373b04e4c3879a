// The main scene's controller in the scene as built: routing to the activity scenes with the
// banner at the top or the bottom, the camera height, the game selector, the back key and the
// rebuild after the app returns from the background.
#include "talking/talking_ui_controller.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "ads/ads_loader.h"
#include "core/analytics_manager.h"
#include "core/data_manager.h"
#include "engine/engine.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scenes/ads/ads_scene.h"
#include "scenes/talking/talking_scene.h"
#include "support/headless_test.h"
#include "talking/game_choice_button.h"
#include "ui/move_ui_element.h"
#include "ui/progressive_visibility.h"

namespace {

using testing::ElementsAre;

// Each test loads the scene, drives it with stepped frames and simulated input, and then reads the
// outcome from the controller's public references, the process-wide managers, the captured log and
// the recorded analytics events.
class TalkingUiTest : public testing_support::HeadlessTest {
  protected:
    TalkingUiTest() {
        // Interactions() reads the recorded events, so reporting is switched on before any scene
        // is loaded.
        pelko::AnalyticsManager::Manager().ToggleAnalytics(true);
        pelko::RegisterAdsScene(engine().scenes());
        pelko::RegisterTalkingScene(engine().scenes());
        // Empty builders are enough here: the tests check only that the scene became active. Names
        // left out, such as Photos, stay unknown to the scene manager.
        for (const char* name : {"Game_Drop", "Pelko_Music"}) {
            engine().scenes().Register(name, [](engine::Scene&) {});
        }
    }

    // Loads the scene at once, without the curtain or the ad scene, and runs one frame. Calling it
    // again replaces the scene, which is how tests imitate a return from an activity.
    void Build() {
        engine().scenes().LoadSceneNow(pelko::kTalkingScene);
        driver.Step();
    }
    // Looks the controller up on every call because a scene load replaces it; a reference kept
    // across a load would point at the old one. The main scene must be loaded, as the result is
    // dereferenced directly.
    pelko::TalkingUiController& Ui() {
        return *engine().FindObjectOfType<pelko::TalkingUiController>();
    }
    [[nodiscard]] std::string Scene() { return engine().scenes().activeName(); }
    // The interaction reports of the main scene, in order.
    [[nodiscard]] std::vector<std::string> Interactions() const {
        std::vector<std::string> found;
        for (const auto& name : services.analytics.designEvents) {
            if (name.starts_with("Interaction:Talking:")) {
                // The prefix is cut off, so "Interaction:Talking:ButtonPressed:Pelko_Music" is
                // compared as "ButtonPressed:Pelko_Music".
                found.push_back(name.substr(std::string("Interaction:Talking:").size()));
            }
        }
        return found;
    }
    // Taps the screen position where the object is now, not the object itself, so anything that
    // slides in needs its time first. The two frames afterwards let the tap take effect.
    void TapObject(const char* name) {
        const auto* rect = engine().Find(name)->GetComponent<engine::ui::RectTransform>();
        driver.Tap(rect->ScreenRect().center());
        driver.Step(2);
    }
    [[nodiscard]] pelko::MoveUIelement* PanelMove() {
        return Ui().collection->GetComponent<pelko::MoveUIelement>();
    }
};

// The match is exact: "pelko_music" fails on its case and "Portrait " on its trailing space. A
// real activity such as Game_Drop still gets the bottom banner.
TEST_F(TalkingUiTest, OnlyTheFiveNamedScenesPutTheBannerAtTheTop) {
    const struct {
        const char* scene;
        bool top;
    } cases[] = {{"Pelko_Music", true}, {"Pelko_Dance", true},  {"Game_Hearts", true},
                 {"Scene_Vals", true},  {"Portrait", true},     {"Game_Drop", false},
                 {"Photos", false},     {"pelko_music", false}, {"Portrait ", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(pelko::TalkingUiController::IsTopBannerScene(c.scene), c.top) << c.scene;
    }
}

TEST_F(TalkingUiTest,
       AChosenSceneIsReachedThroughTheCurtainAndTheAdSceneAndTheReturnResetsTheBanner) {
    Build();
    // The flag lives in the loader, which outlasts scenes, so only the second Build() can put it
    // back to false.
    pelko::AdsLoader::Get().isBannerTop = true;  // as an activity scene left it
    Build();
    EXPECT_FALSE(pelko::AdsLoader::Get().isBannerTop)
        << "the main scene's banner sits at the bottom";
    // A second of frames lets the opening curtain finish before a scene is chosen.
    driver.StepFor(1.0f);
    Ui().OpenScene("Pelko_Music");
    // The banner side and the next scene's name are both settled inside OpenScene(), before any
    // further frame runs. The name waits in the data manager while the curtain closes and the ad
    // scene takes over.
    EXPECT_TRUE(pelko::AdsLoader::Get().isBannerTop);
    EXPECT_EQ(pelko::DataManager::Manager().nextScene, "Pelko_Music");
    EXPECT_TRUE(Ui().cortinilla->activeSelf());
    EXPECT_FALSE(logs.Contains("cambio de scena")) << "the scene is left once the curtain closes";
    driver.StepFor(1.0f);
    EXPECT_TRUE(logs.Contains("cambio de scena"));
    EXPECT_EQ(Scene(), "Pelko_Music");
    // Checked before the second activity is opened, so exactly one report is expected: passing
    // through the ad scene adds none.
    EXPECT_THAT(Interactions(), ElementsAre("ButtonPressed:Pelko_Music"));

    Build();
    EXPECT_FALSE(pelko::AdsLoader::Get().isBannerTop);
    driver.StepFor(1.0f);
    Ui().OpenScene("Game_Drop");
    EXPECT_FALSE(pelko::AdsLoader::Get().isBannerTop);
    driver.StepFor(1.0f);
    EXPECT_EQ(Scene(), "Game_Drop");
}

// The name is not checked against the registered scenes when it is chosen. The ad scene finds out
// that it is unknown, logs it and opens the main scene instead, so the user is never left on the
// intermediate scene.
TEST_F(TalkingUiTest, ANameWithNoSceneIsLoggedAndTheAppComesBackToTheMainScene) {
    Build();
    driver.StepFor(1.0f);
    Ui().OpenScene("No_Such_Scene");
    driver.StepFor(1.5f);
    EXPECT_TRUE(logs.Contains(
        "--->ADS nextScene \"No_Such_Scene\" is no scene of the app; opening TalkingScene"));
    EXPECT_EQ(Scene(), "TalkingScene");
}

TEST_F(TalkingUiTest, TheCameraIsLowerWhenBannersAreWanted) {
    std::vector<glm::vec3> at;
    for (const bool banners : {false, true}) {
        pelko::ModelAdsConfig ads;
        ads.hasBanner = banners;
        // Set before Build(), because the camera is placed while the scene loads.
        pelko::DataManager::Manager().adsConfig = ads;
        Build();
        // The position is copied, since the next pass replaces the scene and its camera.
        at.push_back(Ui().camera->localPosition);
    }
    EXPECT_FLOAT_EQ(at[0].y, 0.38f) << "no banner";
    EXPECT_FLOAT_EQ(at[1].y, 0.3f) << "banners";
    EXPECT_FLOAT_EQ(at[0].x, at[1].x) << "x and z stay as the scene set them";
    EXPECT_FLOAT_EQ(at[0].z, at[1].z);
}

TEST_F(TalkingUiTest, TheSelectorShowsEveryActivityAndDisablesTheOnesNotInThisBuild) {
    pelko::LanguageTexts texts;
    texts.SELECT_GAME = "Choose a game";
    texts.COMING_SOON = "Coming soon!";
    // The texts must be in place before the scene loads and the selector is opened, as the title
    // and the tile captions are taken from them.
    pelko::DataManager::Manager().text = texts;
    Build();
    driver.StepFor(1.0f);
    TapObject("GamesButton");
    EXPECT_TRUE(Ui().gameSelector->gameObject().activeSelf());
    EXPECT_TRUE(Ui().UiBackground->showing);
    EXPECT_EQ(Ui().selectorText->text, "Choose a game");
    std::vector<std::string> shown;
    // Each tile becomes one string, for example "Photos=Coming soon! (off)", so order, caption and
    // enabled state are compared together. The two tiles with captions of their own are the scenes
    // the fixture registers.
    for (engine::GameObject* tile : engine().Find("Games")->children()) {
        const auto* entry = tile->GetComponent<pelko::GameChoiceButton>();
        shown.push_back(entry->scene + "=" + entry->captionText->text +
                        (entry->button->interactable ? "" : " (off)"));
    }
    EXPECT_THAT(shown, ElementsAre("Game_Drop=Candy Catch", "Pelko_Music=Piano",
                                   "Scene_Vals=Coming soon! (off)", "Portrait=Coming soon! (off)",
                                   "Photos=Coming soon! (off)"));
    driver.StepFor(0.6f);  // the selector slides in
    TapObject("Photos");
    driver.StepFor(1.0f);
    EXPECT_EQ(Scene(), "TalkingScene") << "a disabled activity does not open";
    TapObject("CloseSelector");
    // Closing is animated: the selector and its background are switched off when the slide ends,
    // not on the tap.
    driver.StepFor(0.6f);
    EXPECT_TRUE(logs.Contains("show banner"));
    EXPECT_FALSE(Ui().gameSelector->gameObject().activeSelf()) << "SET_OFF put it away";
    EXPECT_FALSE(Ui().UiBackground->gameObject().activeSelf());
    // Neither the tap on the disabled tile nor the closing is reported, so the one entry comes
    // from opening the selector.
    EXPECT_THAT(Interactions(), ElementsAre("ButtonPressed:GameSelector"));
    TapObject("GamesButton");
    driver.StepFor(0.6f);
    TapObject("Game_Drop");
    driver.StepFor(1.0f);
    EXPECT_EQ(Scene(), "Game_Drop");
}

TEST_F(TalkingUiTest, TheBackKeySendsTheAppAwayAndTheReturnRebuildsWithTheCollectionOpen) {
    pelko::DataManager::Manager().collection = pelko::ModelCollection{};
    Build();
    driver.StepFor(1.0f);
    TapObject("GamesButton");
    Ui().OpenCollection();
    driver.StepFor(1.0f);
    // Away from its start position means the panel is open; without this the later checks on
    // restoring it would prove nothing.
    ASSERT_FALSE(PanelMove()->IsStartPosition());
    driver.PressBack();
    driver.Step();
    EXPECT_EQ(services.activity.movedToBack(), 1);
    EXPECT_EQ(Scene(), "TalkingScene") << "the scene is not changed";
    driver.Pause();
    driver.Step();
    auto& data = pelko::DataManager::Manager();
    // These two flags carry the state across the rebuild: the pause sets them, and the new
    // controller reads and clears them, so a later ordinary entry is not taken for a return.
    EXPECT_TRUE(data.fromPause);
    EXPECT_TRUE(data.fromCollection);
    // Kept only to compare addresses. It must not be dereferenced after the resume, when the scene
    // has been replaced.
    const auto* before = &Ui();
    const auto reports = Interactions();
    driver.Resume();
    driver.Step(2);
    ASSERT_NE(&Ui(), before) << "the scene was rebuilt at once";
    EXPECT_EQ(Scene(), "TalkingScene");
    EXPECT_FALSE(Ui().cortinilla->activeSelf()) << "no opening curtain after a pause";
    EXPECT_FALSE(Ui().gameSelector->gameObject().activeSelf());
    EXPECT_TRUE(Ui().collection->activeSelf());
    EXPECT_FALSE(PanelMove()->IsStartPosition()) << "the collection is open in place";
    EXPECT_FALSE(Ui().pelko->activeSelf());
    EXPECT_FALSE(data.fromPause);
    EXPECT_FALSE(data.fromCollection);
    EXPECT_EQ(Interactions(), reports) << "reopening it reports nothing";

    TapObject("ExitCollection");
    driver.StepFor(1.0f);
    EXPECT_TRUE(Ui().pelko->activeSelf());
    EXPECT_TRUE(PanelMove()->IsStartPosition());
    // Opening by hand reports again, which shows that the silence above belongs to the restore and
    // not to the rebuilt controller.
    Ui().OpenCollection();
    EXPECT_EQ(Interactions().back(), "ButtonPressed:Collection");
}

TEST_F(TalkingUiTest,
       AnOrdinaryEntrySlidesTheCurtainAwayAndAPauseWithTheCollectionShutKeepsItShut) {
    Build();
    EXPECT_TRUE(Ui().cortinilla->activeSelf());
    const auto* curtain = Ui().cortinilla->GetComponent<engine::ui::RectTransform>();
    // Read after the first frame as a reference, so the test depends on the direction of the slide
    // and not on its exact distance.
    const float start = curtain->anchoredPosition.x;
    driver.StepFor(1.0f);
    EXPECT_GT(curtain->anchoredPosition.x, start) << "it slid off to the side";
    driver.Pause();
    driver.Step();
    // The counterpart of the previous test: a pause with the panel shut leaves this flag false,
    // and the rebuild then shows the character and not the collection.
    EXPECT_FALSE(pelko::DataManager::Manager().fromCollection);
    driver.Resume();
    driver.Step(2);
    EXPECT_FALSE(Ui().collection->activeSelf());
    EXPECT_TRUE(Ui().pelko->activeSelf());
}

}  // namespace
