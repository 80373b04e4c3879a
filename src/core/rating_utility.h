// Asks for a store rating after a good moment (a photo shared, a game finished), with the
// app's own texts, and sets where the dialog's feedback mail goes.
#pragma once

#include <string>

#include "core/analytics_names.h"
#include "platform/review.h"

namespace pelko {

class RatingUtility {
  public:
    RatingUtility() = delete;

    // Shows the rating dialog unless this is the first launch or the review package says no.
    static void ShowRatePopUp(Scene scene);
    static void ChangeMail(const std::string& mail, const std::string& subject);
    // The user's answer: a refusal stops further requests; each answer is reported.
    static void RatingCallback(platform::RatingAnswer answer, Scene scene);
};

}  // namespace pelko
