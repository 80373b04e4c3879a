// The rating dialog drawn above every scene: stars first, then, by the rating, the feedback
// mail (one to three stars) or the store page (four or five). It dims and blocks the scene
// below and removes itself when the user leaves it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "platform/review.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine
namespace engine::ui {
class Text;
}

namespace pelko::review {

class RatingDialog : public engine::Component {
  public:
    // Sorted above scene canvases, pop-ups and ads.
    static constexpr int kSortingOrder = 900;

    // Builds the dialog in the current scene and keeps it across scene loads.
    static RatingDialog& Open(engine::Engine& engine, const platform::RatingDialogTexts& texts,
                              std::function<void(platform::RatingAnswer)> onClose);

    // The user's choices, also what the buttons call.
    void ChooseStars(int stars);
    void Postpone() { Close(platform::RatingAnswer::Postpone); }
    void Refuse() { Close(platform::RatingAnswer::Refuse); }
    void Cancel() { Close(platform::RatingAnswer::Postpone); }
    void SendFeedback() { Close(platform::RatingAnswer::Feedback); }
    void Rate() { Close(platform::RatingAnswer::Rate); }

    [[nodiscard]] int stars() const { return stars_; }
    [[nodiscard]] bool closed() const { return closed_; }

  private:
    void Close(platform::RatingAnswer answer);

    std::function<void(platform::RatingAnswer)> onClose_;
    platform::RatingDialogTexts texts_;
    int stars_ = 0;
    bool closed_ = false;
    engine::ui::Text* message_ = nullptr;
    std::vector<engine::ui::Text*> starGlyphs_;
    engine::GameObject* firstButtons_ = nullptr;
    engine::GameObject* lowButtons_ = nullptr;
    engine::GameObject* highButtons_ = nullptr;
};

}  // namespace pelko::review
