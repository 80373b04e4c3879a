#include "review/rating_dialog.h"

#include <utility>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace pelko::review {
namespace {

using engine::Color;
using engine::GameObject;
using engine::ui::RectTransform;

constexpr Color kDim{0.05f, 0.07f, 0.16f, 0.55f};
constexpr Color kPanel{1.0f, 0.98f, 0.94f, 1.0f};
constexpr Color kInk{0.20f, 0.22f, 0.38f, 1.0f};
constexpr Color kStarOff{0.80f, 0.80f, 0.86f, 1.0f};
constexpr Color kStarOn{1.0f, 0.74f, 0.18f, 1.0f};
constexpr Color kPrimary{0.35f, 0.70f, 0.45f, 1.0f};
constexpr Color kSecondary{0.62f, 0.66f, 0.80f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

RectTransform& Element(engine::Engine& engine, const std::string& name, GameObject& parent,
                       glm::vec2 size, glm::vec2 position) {
    auto& rect = engine.CreateObject(name, &parent).AddComponent<RectTransform>();
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    return rect;
}

engine::ui::Text& Label(GameObject& object, const std::string& text, float size, Color color) {
    auto& label = object.AddComponent<engine::ui::Text>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    return label;
}

void AddButton(engine::Engine& engine, GameObject& row, const std::string& name,
               const std::string& caption, float x, Color color, std::function<void()> onClick) {
    auto& rect = Element(engine, name, row, {380.0f, 130.0f}, {x, 0.0f});
    rect.gameObject().AddComponent<engine::ui::Image>().color = color;
    rect.gameObject().AddComponent<engine::ui::Button>().onClick.push_back(std::move(onClick));
    auto& label = Element(engine, "Label", rect.gameObject(), {360.0f, 120.0f}, {0.0f, 0.0f});
    Label(label.gameObject(), caption, 46.0f, kWhite);
}

}  // namespace

RatingDialog& RatingDialog::Open(engine::Engine& engine, const platform::RatingDialogTexts& texts,
                                 std::function<void(platform::RatingAnswer)> onClose) {
    auto batch = engine.DeferAwake();
    auto& root = engine.CreateObject("RatingDialog");
    auto& canvas = root.AddComponent<engine::ui::Canvas>();
    canvas.sortingOrder = kSortingOrder;
    auto& dialog = root.AddComponent<RatingDialog>();
    dialog.onClose_ = std::move(onClose);
    dialog.texts_ = texts;

    // The dimmed background catches every touch, so the scene below waits.
    auto& dim = engine.CreateObject("Dim", &root).AddComponent<RectTransform>();
    dim.Stretch();
    dim.gameObject().AddComponent<engine::ui::Image>().color = kDim;

    auto& panel = Element(engine, "Panel", root, {900.0f, 820.0f}, {0.0f, 0.0f});
    panel.gameObject().AddComponent<engine::ui::Image>().color = kPanel;

    auto& title = Element(engine, "Title", panel.gameObject(), {820.0f, 140.0f}, {0.0f, 300.0f});
    Label(title.gameObject(), texts.title, 58.0f, kInk);
    auto& message =
        Element(engine, "Message", panel.gameObject(), {820.0f, 200.0f}, {0.0f, 150.0f});
    dialog.message_ = &Label(message.gameObject(), texts.message, 44.0f, kInk);

    auto& stars = Element(engine, "Stars", panel.gameObject(), {820.0f, 150.0f}, {0.0f, -20.0f});
    for (int i = 1; i <= 5; ++i) {
        auto& star = Element(engine, "Star" + std::to_string(i), stars.gameObject(),
                             {150.0f, 150.0f}, {(static_cast<float>(i) - 3.0f) * 160.0f, 0.0f});
        auto& disc = star.gameObject().AddComponent<engine::ui::Image>();
        disc.color = {1.0f, 1.0f, 1.0f, 0.0f};
        star.gameObject().AddComponent<engine::ui::Button>().onClick.push_back(
            [&dialog, i] { dialog.ChooseStars(i); });
        dialog.starGlyphs_.push_back(&Label(star.gameObject(), "\xE2\x98\x85", 130.0f, kStarOff));
    }

    auto makeRow = [&](const char* name) -> GameObject& {
        return Element(engine, name, panel.gameObject(), {820.0f, 130.0f}, {0.0f, -260.0f})
            .gameObject();
    };
    GameObject& first = makeRow("FirstButtons");
    AddButton(engine, first, "Postpone", texts.postponeButton, -205.0f, kSecondary,
              [&dialog] { dialog.Postpone(); });
    AddButton(engine, first, "Refuse", texts.refuseButton, 205.0f, kSecondary,
              [&dialog] { dialog.Refuse(); });
    GameObject& low = makeRow("LowButtons");
    AddButton(engine, low, "Cancel", texts.cancelButton, -205.0f, kSecondary,
              [&dialog] { dialog.Cancel(); });
    AddButton(engine, low, "Feedback", texts.feedbackButton, 205.0f, kPrimary,
              [&dialog] { dialog.SendFeedback(); });
    GameObject& high = makeRow("HighButtons");
    AddButton(engine, high, "Cancel", texts.cancelButton, -205.0f, kSecondary,
              [&dialog] { dialog.Cancel(); });
    AddButton(engine, high, "Rate", texts.rateButton, 205.0f, kPrimary,
              [&dialog] { dialog.Rate(); });
    low.SetActive(false);
    high.SetActive(false);
    dialog.firstButtons_ = &first;
    dialog.lowButtons_ = &low;
    dialog.highButtons_ = &high;

    engine.DontDestroyOnLoad(root);
    return dialog;
}

void RatingDialog::ChooseStars(int stars) {
    if (closed_ || stars < 1 || stars > 5) {
        return;
    }
    stars_ = stars;
    for (int i = 0; i < static_cast<int>(starGlyphs_.size()); ++i) {
        starGlyphs_[static_cast<std::size_t>(i)]->color = i < stars ? kStarOn : kStarOff;
    }
    const bool high = stars >= 4;
    message_->text = high ? texts_.highRatingMessage : texts_.lowRatingMessage;
    firstButtons_->SetActive(false);
    lowButtons_->SetActive(!high);
    highButtons_->SetActive(high);
}

void RatingDialog::Close(platform::RatingAnswer answer) {
    if (closed_) {
        return;
    }
    closed_ = true;
    engine().Destroy(gameObject());
    if (onClose_) {
        // Moved out first: the handler may open another dialog.
        auto onClose = std::move(onClose_);
        onClose(answer);
    }
}

}  // namespace pelko::review
