/*
 * Follows a request for a rating from the question to its outcome: a mail to support, the store
 * page, or a refusal that lasts. The mail address and the pacing rules are tested alone first,
 * then the whole prompt is driven by taps on its dialog. Pacing history lives in the preferences,
 * so it outlasts the objects that write it. The prompt opens addresses through a callback, which
 * here records them, so the tests can see what would have been opened. A request must come before
 * any tap, because the dialog exists only from then until it is answered.
 */
#include "review/store_review_prompt.h"

#include <gmock/gmock.h>

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "review/feedback_mail.h"
#include "review/rating_dialog.h"
#include "review/review_pacing.h"
#include "support/headless_test.h"

namespace {

using pelko::review::FeedbackMailAddress;
using pelko::review::RatingDialog;
using pelko::review::ReviewPacing;
using pelko::review::StoreReviewPrompt;
using platform::LocalDateTime;
using platform::RatingAnswer;

TEST(FeedbackMail, TheSubjectIsOneEncodedLine) {
    // The carriage return and the line feed each become a space, hence the two %20 before "no". A
    // raw line break would end the subject line.
    EXPECT_EQ(FeedbackMailAddress("help@pelko.example", "Pelko 1.2 & more? yes\r\nno"),
              "mailto:help@pelko.example?subject=Pelko%201.2%20%26%20more%3F%20yes%20%20no");
    // Encoding works on UTF-8 bytes, so "¿" turns into the pair C2 BF and "é" into C3 A9. The plus
    // sign in the address stays as it is.
    EXPECT_EQ(FeedbackMailAddress("a.b+c@x-y.org", "¿Qué?"),
              "mailto:a.b+c@x-y.org?subject=%C2%BFQu%C3%A9%3F");
}

TEST(FeedbackMail, AnAddressThatIsNotPlainIsRefused) {
    // Beyond the missing parts and the second @, these hold characters that would add fields to
    // the mailto address (? and &), break it up (space, line feed) or hide an encoded character
    // (%).
    for (const char* address : {"", "nobody", "@x.org", "me@", "a@b@c", "me@x.org?cc=all@x.org",
                                "me@x.org&body=hi", "me @x.org", "me@x.org\n", "me%40x.org"}) {
        EXPECT_EQ(FeedbackMailAddress(address, "s"), std::nullopt) << address;
    }
}

class ReviewPacingTest : public testing_support::HeadlessTest {
  protected:
    // The hour is fixed at noon, so two dates lie a whole number of days apart.
    static LocalDateTime Day(int year, int month, int day) { return {year, month, day, 12, 0, 0}; }
    ReviewPacing pacing{services.prefs};
};

TEST_F(ReviewPacingTest, OnceIn30DaysAndThreeTimesInAYear) {
    EXPECT_TRUE(pacing.Allowed(Day(2026, 1, 1)));
    pacing.RecordShown(Day(2026, 1, 1));
    EXPECT_FALSE(pacing.Allowed(Day(2026, 1, 30)));   // 29 days
    EXPECT_TRUE(pacing.Allowed(Day(2026, 1, 31)));    // 30 days
    // This date is 17 days before the recorded one, and the distance counts in either direction.
    EXPECT_FALSE(pacing.Allowed(Day(2025, 12, 15)));  // a clock set back counts too
    pacing.RecordShown(Day(2026, 3, 1));
    pacing.RecordShown(Day(2026, 6, 1));
    // The last showing was 92 days ago, so the 30-day gap is satisfied and the yearly count alone
    // refuses.
    EXPECT_FALSE(pacing.Allowed(Day(2026, 9, 1)));  // three within a year
    EXPECT_FALSE(pacing.Allowed(Day(2026, 12, 31)));
    // Exactly 365 days after the first showing it drops out of the count, which leaves two.
    EXPECT_TRUE(pacing.Allowed(Day(2027, 1, 1)));  // the first is a year old
}

TEST_F(ReviewPacingTest, TheHistoryIsKeptInThePreferences) {
    pacing.RecordShown(Day(2026, 12, 23));
    ReviewPacing later(services.prefs);
    // A second object over the same preferences sees the showing 10 days earlier, across the turn
    // of the year.
    EXPECT_FALSE(later.Allowed(Day(2027, 1, 2)));
    later.Disable();
    // By 2030 both the gap and the yearly count would allow it, so the refusal comes from the
    // stored mark that Disable left.
    EXPECT_FALSE(ReviewPacing(services.prefs).Allowed(Day(2030, 1, 1)));
}

class StoreReviewPromptTest : public testing_support::HeadlessTest {
  protected:
    StoreReviewPromptTest() {
        // Taps reach the dialog's buttons through the event system, so one must exist in the
        // scene.
        Object("EventSystem").AddComponent<engine::ui::EventSystem>();
        prompt.SetFeedbackMail("help@pelko.example", "Pelko Playroom 1.0 Comments");
        prompt.SetStorePage("https://store.example/pelko");
        driver.Step();
    }

    void Request() {
        prompt.RequestRating(
            {"Title", "Message", "Low", "High", "Later", "Never", "Rate", "Cancel", "Feedback"},
            [this](RatingAnswer answer) { answers.push_back(answer); });
        driver.Step();
    }

    // Taps the centre of the named element of the dialog.
    void TapOn(const std::string& path) {
        auto* dialog = prompt.dialog();
        ASSERT_NE(dialog, nullptr);
        auto* target = dialog->gameObject().FindChild(path);
        ASSERT_NE(target, nullptr) << path;
        const auto rect = target->GetComponent<engine::ui::RectTransform>()->ScreenRect();
        driver.Tap(rect.center());
        // Two frames, because a click needs the touch to go down in one and up in the next.
        driver.Step(2);
    }

    // Declared before the prompt, whose callbacks write to both lists, so they are built first and
    // destroyed last.
    std::vector<std::string> opened;
    std::vector<RatingAnswer> answers;
    StoreReviewPrompt prompt{engine(), services.prefs, services.device,
                             [this](const std::string& url) {
                                 // Records the address and reports success, so nothing leaves the
                                 // test.
                                 opened.push_back(url);
                                 return true;
                             }};
};

TEST_F(StoreReviewPromptTest, ALowRatingOffersTheFeedbackMail) {
    Request();
    TapOn("Panel/Stars/Star2");
    EXPECT_EQ(prompt.dialog()->stars(), 2);
    TapOn("Panel/LowButtons/Feedback");
    EXPECT_EQ(prompt.dialog(), nullptr);
    EXPECT_THAT(answers, testing::ElementsAre(RatingAnswer::Feedback));
    EXPECT_THAT(opened, testing::ElementsAre("mailto:help@pelko.example?subject=Pelko%20"
                                             "Playroom%201.0%20Comments"));
    EXPECT_FALSE(prompt.CanRequestRating());  // shown today: not again for 30 days
}

TEST_F(StoreReviewPromptTest, AHighRatingOpensTheStorePageAndNeverAsksAgain) {
    Request();
    TapOn("Panel/Stars/Star5");
    TapOn("Panel/HighButtons/Rate");
    EXPECT_THAT(opened, testing::ElementsAre("https://store.example/pelko"));
    // Moves the clock to 2028, so that the 30-day gap cannot be what refuses: a high rating that
    // was followed up ends the asking for good.
    services.device.now = {2028, 1, 1, 9, 0, 0};
    EXPECT_FALSE(prompt.CanRequestRating());
}

TEST_F(StoreReviewPromptTest, TheDialogBlocksTheSceneAndARefusalIsFinal) {
    Request();
    // The dim layer catches a touch far from the panel.
    EXPECT_EQ(engine::ui::HitTest(engine(), {5.0f, 5.0f})->name(), "Dim");
    // The dialog is still open here, and that alone blocks a second request.
    EXPECT_FALSE(prompt.CanRequestRating());  // one at a time
    TapOn("Panel/FirstButtons/Refuse");
    EXPECT_THAT(answers, testing::ElementsAre(RatingAnswer::Refuse));
    EXPECT_TRUE(opened.empty());
    services.device.now = {2030, 1, 1, 9, 0, 0};
    EXPECT_FALSE(prompt.CanRequestRating());
}

TEST_F(StoreReviewPromptTest, AnUnsafeStorePageIsNeverOpened) {
    for (const char* page : {"http://store.example/pelko", "javascript:alert(1)",
                             "https://store.example/a\nb", "file:///etc/passwd"}) {
        // Clears the showing and the final answer left by the previous page. Without this, pacing
        // would hold back the next dialog and the loop would have nothing to rate.
        services.prefs.DeleteAll();
        prompt.SetStorePage(page);
        Request();
        prompt.dialog()->ChooseStars(4);
        prompt.dialog()->Rate();
        driver.Step();
    }
    EXPECT_TRUE(opened.empty());
    // One log line for each of the four pages, which shows that each got as far as the opening
    // step and was stopped there.
    EXPECT_EQ(logs.Count("Rating: no usable store page is set; nothing opened"), 4);
}

}  // namespace

namespace {

// The app's store page comes with the configuration, after the prompt is made: it is read
// when a high rating asks for it.
TEST_F(StoreReviewPromptTest, TheStorePageIsReadWhenARatingAsksForIt) {
    std::string page;
    prompt.SetStorePageSource([&page] { return page; });
    // Filled in after the source is set and before the rating, so a prompt that read the source
    // early would miss this value.
    page = "https://store.example/pelko-playroom";
    Request();
    prompt.dialog()->ChooseStars(5);
    prompt.dialog()->Rate();
    driver.Step();
    EXPECT_THAT(opened, testing::ElementsAre("https://store.example/pelko-playroom"));
}

}  // namespace
