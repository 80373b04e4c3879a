// Our own store-review package: the pacing rule in the preference store, the rating dialog
// above the scenes, and the two ways out of it that leave the app, the feedback mail and the
// store page, handed to the platform's URL opener.
#pragma once

#include <functional>
#include <string>

#include "engine/handle.h"
#include "platform/review.h"
#include "review/review_pacing.h"

namespace engine {
class Engine;
}
namespace platform {
class Device;
class PreferenceStore;
}  // namespace platform

namespace pelko::review {

class RatingDialog;

class StoreReviewPrompt final : public platform::ReviewPrompt {
  public:
    // Opens an address outside the app (a mailto: or https: address); false when it could not.
    using UrlOpener = std::function<bool(const std::string&)>;

    StoreReviewPrompt(engine::Engine& engine, platform::PreferenceStore& prefs,
                      const platform::Device& device, UrlOpener openUrl);

    bool CanRequestRating() override;
    void RequestRating(const platform::RatingDialogTexts& texts,
                       std::function<void(platform::RatingAnswer)> onAnswer) override;
    void SetFeedbackMail(std::string address, std::string subject) override;
    void DisableRequests() override { pacing_.Disable(); }

    // The store page a high rating opens (https only); without one, rating just thanks.
    void SetStorePage(std::string address) { storePage_ = std::move(address); }
    // Or where to read it when a rating asks for it (the configuration arrives after start-up).
    void SetStorePageSource(std::function<std::string()> source) {
        storePageSource_ = std::move(source);
    }

    [[nodiscard]] const std::string& feedbackAddress() const { return mailAddress_; }
    [[nodiscard]] const std::string& feedbackSubject() const { return mailSubject_; }
    // The dialog on screen, or nullptr.
    [[nodiscard]] RatingDialog* dialog() const;

  private:
    void Answered(platform::RatingAnswer answer);

    engine::Engine& engine_;
    const platform::Device& device_;
    ReviewPacing pacing_;
    UrlOpener openUrl_;
    std::string mailAddress_;
    std::string mailSubject_;
    std::string storePage_;
    std::function<std::string()> storePageSource_;
    engine::Handle<RatingDialog> dialog_;
    std::function<void(platform::RatingAnswer)> onAnswer_;
};

}  // namespace pelko::review
