// The store-review prompt: whether the app may ask for a rating now, the rating dialog with
// the app's own texts, and the address and subject of the feedback mail the dialog can send.
// How often it asks and how the dialog looks are the package's own rules.
#pragma once

#include <functional>
#include <string>

namespace platform {

struct RatingDialogTexts {
    std::string title;
    std::string message;
    std::string lowRatingMessage;
    std::string highRatingMessage;
    std::string postponeButton;
    std::string refuseButton;
    std::string rateButton;
    std::string cancelButton;
    std::string feedbackButton;
};

// How the user left the dialog.
enum class RatingAnswer {
    Postpone,  // later, or cancelled
    Refuse,    // never ask again
    Feedback,  // a low rating: the feedback mail was offered and taken
    Rate,      // a high rating: the store page was opened
};

class ReviewPrompt {
  public:
    virtual ~ReviewPrompt() = default;

    [[nodiscard]] virtual bool CanRequestRating() = 0;
    // Shows the dialog; `onAnswer`, when given, is called once on the main loop as it closes.
    virtual void RequestRating(const RatingDialogTexts& texts,
                               std::function<void(RatingAnswer)> onAnswer) = 0;
    virtual void SetFeedbackMail(std::string address, std::string subject) = 0;
    // The user refused: no request is allowed again.
    virtual void DisableRequests() = 0;
};

}  // namespace platform
