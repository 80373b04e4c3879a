/*
 * Shows one rating dialog at a time and acts on its answer. RequestRating notes the day with the
 * pacing rule, keeps the caller's callback and opens the dialog. The answer comes back to
 * Answered, which may end all further asking or open an address outside the app, and then passes
 * the answer on. RequestRating checks only for an open dialog, so callers ask CanRequestRating
 * first.
 */
#include "review/store_review_prompt.h"

#include <algorithm>
#include <utility>

#include "engine/log.h"
#include "review/feedback_mail.h"
#include "review/rating_dialog.h"

namespace pelko::review {
namespace {

// Only a secure web page of reasonable length with no control characters may leave the app.
bool SafeStorePage(const std::string& address) {
    return address.starts_with("https://") && address.size() <= 2048 &&
           std::none_of(address.begin(), address.end(), [](char c) {
               // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and fall below
               // 0x20; as unsigned it is 195 and passes.
               const auto u = static_cast<unsigned char>(c);
               return u < 0x20 || u == 0x7F || u == ' ';
           });
}

}  // namespace

StoreReviewPrompt::StoreReviewPrompt(engine::Engine& engine, platform::PreferenceStore& prefs,
                                     const platform::Device& device, UrlOpener openUrl)
    : engine_(engine), device_(device), pacing_(prefs), openUrl_(std::move(openUrl)) {}

RatingDialog* StoreReviewPrompt::dialog() const {
    return dialog_.Get();
}

bool StoreReviewPrompt::CanRequestRating() {
    // One dialog at a time; a second good moment while it is open asks nothing.
    return dialog() == nullptr && pacing_.Allowed(device_.LocalNow());
}

void StoreReviewPrompt::RequestRating(const platform::RatingDialogTexts& texts,
                                      std::function<void(platform::RatingAnswer)> onAnswer) {
    if (dialog() != nullptr) {
        engine::log::Warning("Rating dialog is already open; the new request is dropped");
        return;
    }
    // Counted before the answer is known, so a postponed dialog also uses up one of the year's
    // showings.
    pacing_.RecordShown(device_.LocalNow());
    onAnswer_ = std::move(onAnswer);
    // The callback holds a bare this, so the prompt must outlive any dialog that can still answer.
    dialog_ = RatingDialog::Open(engine_, texts, [this](platform::RatingAnswer answer) {
                  Answered(answer);
              }).HandleAs<RatingDialog>();
}

void StoreReviewPrompt::SetFeedbackMail(std::string address, std::string subject) {
    mailAddress_ = std::move(address);
    mailSubject_ = std::move(subject);
}

void StoreReviewPrompt::Answered(platform::RatingAnswer answer) {
    switch (answer) {
        case platform::RatingAnswer::Refuse:
            pacing_.Disable();
            break;
        case platform::RatingAnswer::Rate:
            // Rated once is enough: the app never asks again.
            pacing_.Disable();
            // A source, once set, wins over the fixed address and is read only now; if its page is
            // refused, storePage_ is not tried instead.
            if (const std::string page = storePageSource_ ? storePageSource_() : storePage_;
                SafeStorePage(page)) {
                // Calling an empty std::function throws, so the opener is tested first.
                if (!openUrl_ || !openUrl_(page)) {
                    engine::log::Warning("Rating: the store page could not be opened");
                }
            } else {
                engine::log::Warning("Rating: no usable store page is set; nothing opened");
            }
            break;
        case platform::RatingAnswer::Feedback:
            if (const auto mail = FeedbackMailAddress(mailAddress_, mailSubject_)) {
                if (!openUrl_ || !openUrl_(*mail)) {
                    engine::log::Warning("Rating: the feedback mail could not be opened");
                }
            } else {
                engine::log::Warning(
                    "Rating: the support address is not a plain mail address; "
                    "no feedback mail opened");
            }
            break;
        case platform::RatingAnswer::Postpone:
            break;
    }
    if (onAnswer_) {
        // Moved to a local first, so the callback may store a new onAnswer_ through RequestRating
        // without replacing the function that is running.
        auto onAnswer = std::move(onAnswer_);
        onAnswer(answer);
    }
}

}  // namespace pelko::review
