/*
 * Checks when the rating request appears, what it shows and what is reported about it.
 * ShowRatePopUp first looks at the launch counter, then asks the review service, and only a dialog
 * that was shown is reported. The answer arrives later and adds a second event carrying the same
 * scene. Analytics is switched on by the fixture, because the reports are read back from
 * designEvents.
 */
#include "core/rating_utility.h"

#include <gmock/gmock.h>

#include "core/analytics_manager.h"
#include "core/data_manager.h"
#include "support/headless_test.h"

namespace {

using pelko::DataField;
using pelko::DataManager;
using pelko::RatingUtility;
using pelko::Scene;
using platform::RatingAnswer;
using testing::ElementsAre;

class RatingUtilityTest : public testing_support::HeadlessTest {
  protected:
    RatingUtilityTest() { pelko::AnalyticsManager::Manager().ToggleAnalytics(true); }

    // Sets the counter that ShowRatePopUp looks at, without going through real launches.
    void Launches(int times) { data.SetInt(DataField::TIMES_APP_OPENED, times); }

    DataManager& data = DataManager::Manager();
};

TEST_F(RatingUtilityTest, NeverDuringTheFirstLaunch) {
    // 0 is a counter never written and 1 the first launch. The next test shows that 2 is enough.
    for (int times : {0, 1}) {
        Launches(times);
        RatingUtility::ShowRatePopUp(Scene::Portrait);
    }
    EXPECT_TRUE(services.review.shown.empty());
    EXPECT_TRUE(services.analytics.designEvents.empty());
}

TEST_F(RatingUtilityTest, ALaterLaunchShowsTheNineTextsInOrderAndReportsTheScene) {
    Launches(2);
    pelko::LanguageTexts texts;
    // Each text has its own value, so two of the nine passed in the wrong places would show in the
    // comparison below.
    texts.RATING_TITLE = "¿Te gusta?";
    texts.RATING_MESSAGE = "m";
    texts.RATING_LOW_MESSAGE = "low";
    texts.RATING_HIGH_MESSAGE = "high";
    texts.RATING_POSTPONE_BUTTON = "later";
    texts.RATING_REFUSE_BUTTON = "never";
    texts.RATING_RATE_BUTTON = "rate";
    texts.RATING_CANCEL_BUTTON = "cancel";
    texts.RATING_FEEDBACK_BUTTON = "feedback";
    data.text = texts;

    RatingUtility::ShowRatePopUp(Scene::GameDrop);

    ASSERT_EQ(services.review.shown.size(), 1u);
    const auto& shown = services.review.shown[0];
    EXPECT_THAT(
        (std::vector<std::string>{shown.title, shown.message, shown.lowRatingMessage,
                                  shown.highRatingMessage, shown.postponeButton, shown.refuseButton,
                                  shown.rateButton, shown.cancelButton, shown.feedbackButton}),
        ElementsAre("¿Te gusta?", "m", "low", "high", "later", "never", "rate", "cancel",
                    "feedback"));
    EXPECT_THAT(services.analytics.designEvents, ElementsAre("ReviewPopupShowed:GameDrop"));
}

TEST_F(RatingUtilityTest, NothingWhenThePackageSaysNo) {
    // Five launches pass the counter check, so only the service's refusal can hold the dialog
    // back. Nothing is reported either, as nothing was shown.
    Launches(5);
    services.review.allowed = false;
    RatingUtility::ShowRatePopUp(Scene::GameDrop);
    EXPECT_TRUE(services.review.shown.empty());
    EXPECT_TRUE(services.analytics.designEvents.empty());
}

TEST_F(RatingUtilityTest, WithoutTextsTheDialogShowsEmptyTexts) {
    // data.text stays unset here, and the dialog still has to open, with empty strings in place of
    // the texts.
    Launches(3);
    RatingUtility::ShowRatePopUp(Scene::Photos);
    ASSERT_EQ(services.review.shown.size(), 1u);
    EXPECT_EQ(services.review.shown[0].title, "");
    EXPECT_EQ(services.review.shown[0].feedbackButton, "");
}

TEST_F(RatingUtilityTest, EachAnswerIsReportedAndARefusalStopsFurtherRequests) {
    Launches(3);
    // Refuse has to come last: it disables further requests, so a case after it would show no
    // dialog to answer.
    const struct {
        RatingAnswer answer;
        const char* event;
    } cases[] = {
        {RatingAnswer::Postpone, "ReviewPopupShowed_Postpone:GameDrop"},
        {RatingAnswer::Feedback, "ReviewPopupShowed_BadRating:GameDrop"},
        {RatingAnswer::Rate, "ReviewPopupShowed_GoodRating:GameDrop"},
        {RatingAnswer::Refuse, "ReviewPopupShowed_Refuse:GameDrop"},
    };
    for (const auto& c : cases) {
        // Leaves each round with exactly two events, one for the showing and one for the answer.
        services.analytics.designEvents.clear();
        RatingUtility::ShowRatePopUp(Scene::GameDrop);
        services.review.Answer(c.answer);
        EXPECT_THAT(services.analytics.designEvents,
                    ElementsAre("ReviewPopupShowed:GameDrop", c.event));
    }
    EXPECT_TRUE(services.review.disabled);
    // A fifth request, made after the refusal. The count stays at 4, one dialog per case above.
    RatingUtility::ShowRatePopUp(Scene::GameDrop);
    EXPECT_EQ(services.review.shown.size(), 4u);
}

TEST_F(RatingUtilityTest, ChangeMailSetsThePackagesFeedbackAddress) {
    RatingUtility::ChangeMail("help@pelko.example", "Pelko Playroom 1.2.0 Comments");
    EXPECT_EQ(services.review.feedbackAddress, "help@pelko.example");
    EXPECT_EQ(services.review.feedbackSubject, "Pelko Playroom 1.2.0 Comments");
}

}  // namespace
