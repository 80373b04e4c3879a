/*
 * Sends events through AnalyticsManager and compares what arrives in the recording analytics
 * service of the headless fixture. Consent is kept in the preferences and decides whether a call
 * gets through, so a test has to switch it on before it can expect any event. The tests also fix
 * the exact spelling of the joined event names.
 */
#include "core/analytics_manager.h"

#include <gmock/gmock.h>

#include "core/analytics_initializer.h"
#include "support/headless_test.h"

namespace {

using pelko::AnalyticsManager;
using pelko::InteractionType;
using pelko::Scene;

class AnalyticsManagerTest : public testing_support::HeadlessTest {
  protected:
    // Makes five calls that give three design events, one progression event and one resource
    // event, so with consent every kind of list gets at least one entry.
    void SendOneOfEach() {
        analytics.SendEnterSceneEvent(Scene::Talking);
        analytics.SendDesignEvent("GameCompleted", Scene::GameDrop);
        analytics.SendInteractionEvent(Scene::Talking, InteractionType::ButtonPressed,
                                       "GameSelector");
        analytics.SendProgressionEvent("Complete", "Drop", "", "", 12);
        analytics.SendResourceEvent("Sink", "candies", 2.5f, "shop", "hat");
    }
    AnalyticsManager& analytics = AnalyticsManager::Manager();
};

TEST_F(AnalyticsManagerTest, WithoutConsentNothingIsSent) {
    SendOneOfEach();
    // Writes the stored value directly, as ToggleAnalytics() would only store 1 or 0.
    services.prefs.SetInt("talking_analytics_enabled", 2);  // only 1 means consent
    SendOneOfEach();
    EXPECT_TRUE(services.analytics.designEvents.empty());
    EXPECT_TRUE(services.analytics.progressionEvents.empty());
    EXPECT_TRUE(services.analytics.resourceEvents.empty());
}

TEST_F(AnalyticsManagerTest, NamesAreJoinedExactlyAndTextsAreNotEscaped) {
    analytics.ToggleAnalytics(true);
    EXPECT_EQ(services.prefs.GetInt(std::string(AnalyticsManager::ANALYTICS_ENABLED_TAG), 0), 1);
    SendOneOfEach();
    // The colon inside the label is passed through unchanged, so the event ends up with five parts
    // where the others of its kind have four.
    analytics.SendInteractionEvent(Scene::Photos, InteractionType::PhotoTaken,
                                   "FrontCamera:Image_3");
    analytics.SendEnterSceneEvent(Scene::Portrait);
    EXPECT_THAT(services.analytics.designEvents,
                testing::ElementsAre("EnterScene:Talking", "GameCompleted:GameDrop",
                                     "Interaction:Talking:ButtonPressed:GameSelector",
                                     "Interaction:Photos:PhotoTaken:FrontCamera:Image_3",
                                     "EnterScene:Portrait"));
    ASSERT_EQ(services.analytics.progressionEvents.size(), 1u);
    EXPECT_EQ(services.analytics.progressionEvents[0].progression01, "Drop");
    EXPECT_EQ(services.analytics.progressionEvents[0].score, 12);
    ASSERT_EQ(services.analytics.resourceEvents.size(), 1u);
    EXPECT_EQ(services.analytics.resourceEvents[0].amount, 2.5f);
}

// No object is created anew between the calls, so a manager that remembered the first answer would
// also send the second event.
TEST_F(AnalyticsManagerTest, ConsentIsReadAtEveryCall) {
    analytics.ToggleAnalytics(true);
    analytics.SendEnterSceneEvent(Scene::Music);
    analytics.ToggleAnalytics(false);
    analytics.SendEnterSceneEvent(Scene::Vals);
    EXPECT_THAT(services.analytics.designEvents, testing::ElementsAre("EnterScene:Music"));
    EXPECT_EQ(services.prefs.GetInt("talking_analytics_enabled", -1), 0);
}

TEST_F(AnalyticsManagerTest, TheInitializerStartsTheSdkWithOrWithoutConsent) {
    Object("analytics").AddComponent<pelko::AnalyticsInitializer>();
    // Consent was not given in this test: starting the SDK does not depend on it and does not
    // grant it either.
    EXPECT_EQ(services.analytics.initializeCount, 1);
    EXPECT_FALSE(analytics.IsAnalyticsActive());
}

TEST_F(AnalyticsManagerTest, EveryVocabularyNameIsWrittenAsDeclared) {
    const std::vector<std::string> scenes = {"Talking",  "Music",   "Dance",      "GameHearts",
                                             "GameDrop", "Photos",  "Collection", "Splash",
                                             "Vals",     "Portrait"};
    // The list has to follow the declaration order of Scene, because the index is cast to the
    // enum.
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        EXPECT_EQ(pelko::SceneName(static_cast<Scene>(i)), scenes[i]);
    }
    EXPECT_EQ(pelko::InteractionTypeName(InteractionType::DifficultyModeSelected),
              "DifficultyModeSelected");
    // Ten names take the values 0 to 9, so 10 is the first value without a name and gives an empty
    // text.
    EXPECT_EQ(pelko::SceneName(static_cast<Scene>(10)), "");
}

}  // namespace
