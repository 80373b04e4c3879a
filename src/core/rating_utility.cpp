/*
 * Decides whether to ask for a rating, passes the request the current texts, and turns the answer
 * into an analytics event. The showing and the answer are reported separately, both with the scene
 * that asked.
 */
#include "core/rating_utility.h"

#include "core/analytics_manager.h"
#include "core/data_manager.h"
#include "platform/services.h"

namespace pelko {

void RatingUtility::ShowRatePopUp(Scene scene) {
    auto& data = DataManager::Manager();
    // A count of 2 is the first that can lead to a request.
    if (data.GetInt(DataField::TIMES_APP_OPENED) <= 1) {
        return;
    }
    auto& review = platform::Review();
    if (!review.CanRequestRating()) {
        return;
    }
    const LanguageTexts& text = data.GetText();
    // The texts go by position and are all strings, so two swapped ones would still compile. The
    // callback copies scene and so does not depend on this call's locals.
    review.RequestRating(
        {text.RATING_TITLE, text.RATING_MESSAGE, text.RATING_LOW_MESSAGE, text.RATING_HIGH_MESSAGE,
         text.RATING_POSTPONE_BUTTON, text.RATING_REFUSE_BUTTON, text.RATING_RATE_BUTTON,
         text.RATING_CANCEL_BUTTON, text.RATING_FEEDBACK_BUTTON},
        [scene](platform::RatingAnswer answer) { RatingCallback(answer, scene); });
    AnalyticsManager::Manager().SendDesignEvent("ReviewPopupShowed", scene);
}

void RatingUtility::ChangeMail(const std::string& mail, const std::string& subject) {
    platform::Review().SetFeedbackMail(mail, subject);
}

void RatingUtility::RatingCallback(platform::RatingAnswer answer, Scene scene) {
    // Postpone is the starting value, so an answer without a case of its own would also be
    // reported as postponed.
    const char* name = "ReviewPopupShowed_Postpone";
    switch (answer) {
        case platform::RatingAnswer::Refuse:
            platform::Review().DisableRequests();
            name = "ReviewPopupShowed_Refuse";
            break;
        case platform::RatingAnswer::Postpone:
            break;
        case platform::RatingAnswer::Feedback:
            name = "ReviewPopupShowed_BadRating";
            break;
        case platform::RatingAnswer::Rate:
            name = "ReviewPopupShowed_GoodRating";
            break;
    }
    AnalyticsManager::Manager().SendDesignEvent(name, scene);
}

}  // namespace pelko
