// A scriptable store-review package for tests: it allows a request or not as told, keeps every
// dialog it was asked to show, and answers when the test says the user did.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/review.h"

namespace headless {

class HeadlessReviewPrompt final : public platform::ReviewPrompt {
  public:
    // Allowed until told otherwise, as a package that has never asked before would be.
    bool allowed = true;
    std::vector<platform::RatingDialogTexts> shown;
    std::string feedbackAddress;
    std::string feedbackSubject;
    bool disabled = false;

    bool CanRequestRating() override { return allowed && !disabled; }
    void RequestRating(const platform::RatingDialogTexts& texts,
                       std::function<void(platform::RatingAnswer)> onAnswer) override {
        shown.push_back(texts);
        onAnswer_ = std::move(onAnswer);
    }
    void SetFeedbackMail(std::string address, std::string subject) override {
        feedbackAddress = std::move(address);
        feedbackSubject = std::move(subject);
    }
    void DisableRequests() override { disabled = true; }

    // The user leaves the last dialog with this answer.
    void Answer(platform::RatingAnswer answer) {
        if (auto onAnswer = std::move(onAnswer_)) {
            onAnswer(answer);
        }
    }

  private:
    std::function<void(platform::RatingAnswer)> onAnswer_;
};

}  // namespace headless
