/*
 * Builds the rating dialog as a tree of UI objects and runs it through its two states, before and
 * after stars are chosen. Open creates everything up front, including three button rows stacked in
 * one place, of which only the first is active. ChooseStars colours the stars, changes the message
 * and swaps the rows; it may be called again while the dialog is open. The leaving buttons all end
 * in Close, which destroys the tree and passes the answer to the caller's handler at most once.
 */
#include "review/rating_dialog.h"

#include <utility>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "ui/popup_art.h"

namespace pelko::review {
namespace {

using engine::Color;
using engine::GameObject;
using engine::ui::AddElement;
using engine::ui::AddImage;
using engine::ui::AddText;

constexpr Color kDim{0.05f, 0.07f, 0.16f, 0.55f};
using popup_art::kInk;
constexpr Color kStarOff{0.80f, 0.80f, 0.86f, 1.0f};
constexpr Color kStarOn{1.0f, 0.74f, 0.18f, 1.0f};
constexpr const popup_art::Picture& kPrimary = popup_art::kGreenPill;
constexpr const popup_art::Picture& kSecondary = popup_art::kBluePill;

// `x` is the pill's offset within its row. The rows use -200 and 200, so two widths of 380 leave a
// gap of 20 between them; a wider pill needs new offsets.
void AddButton(GameObject& row, const std::string& name, const std::string& caption, float x,
               const popup_art::Picture& pill, std::function<void()> onClick) {
    constexpr float kWidth = 380.0f;
    auto& rect = AddElement(row, name, popup_art::PillSize(kWidth), {x, 0.0f});
    popup_art::Show(rect.gameObject(), pill);
    rect.gameObject().AddComponent<engine::ui::Button>().onClick.push_back(std::move(onClick));
    AddText(
        AddElement(rect.gameObject(), "Label", {330.0f, 96.0f}, popup_art::PillLabelOffset(kWidth))
            .gameObject(),
        caption, 40.0f, kInk);
}

}  // namespace

RatingDialog& RatingDialog::Open(engine::Engine& engine, const platform::RatingDialogTexts& texts,
                                 std::function<void(platform::RatingAnswer)> onClose) {
    // Held in a variable so that it lasts until Open returns and covers all the objects created
    // here.
    auto batch = engine.DeferAwake();
    auto& root = engine.CreateObject("RatingDialog");
    auto& canvas = root.AddComponent<engine::ui::Canvas>();
    canvas.sortingOrder = kSortingOrder;
    auto& dialog = root.AddComponent<RatingDialog>();
    dialog.onClose_ = std::move(onClose);
    // Copied, not referenced: ChooseStars reads the low and high messages long after the caller's
    // texts may be gone.
    dialog.texts_ = texts;

    // The dimmed background catches every touch, so the scene below waits.
    auto& dim = engine.CreateObject("Dim", &root).AddComponent<engine::ui::RectTransform>();
    dim.Stretch();
    AddImage(dim.gameObject(), kDim);

    constexpr glm::vec2 kSize = popup_art::kCard.pixels;
    auto& panel = AddElement(root, "Panel", kSize);
    popup_art::Show(panel.gameObject(), popup_art::kCard);

    // The title fills the card's sky band, clear of its corners.
    constexpr float kBandMiddle = kSize.y * 0.5f - popup_art::kCardBand * 0.5f;
    // Offsets are measured from the card's middle, so the band's middle is half the card height
    // minus half the band. A card 800 high with a band of 160 would give 400 - 80 = 320, and the
    // title sits 4 above that.
    AddText(AddElement(panel.gameObject(), "Title", {680.0f, 160.0f}, {0.0f, kBandMiddle + 4.0f})
                .gameObject(),
            texts.title, 54.0f, kInk);
    auto& message = AddElement(panel.gameObject(), "Message", {780.0f, 180.0f}, {0.0f, 130.0f});
    dialog.message_ = &AddText(message.gameObject(), texts.message, 44.0f, kInk);

    auto& stars = AddElement(panel.gameObject(), "Stars", {760.0f, 150.0f}, {0.0f, -50.0f});
    for (int i = 1; i <= 5; ++i) {
        // Star 3 is in the middle: i from 1 to 5 gives x of -300, -150, 0, 150 and 300. At a width
        // of 140 the stars are 10 apart and span 740 of the row's 760.
        auto& star = AddElement(stars.gameObject(), "Star" + std::to_string(i), {140.0f, 150.0f},
                                {(static_cast<float>(i) - 3.0f) * 150.0f, 0.0f});
        AddImage(star.gameObject(), {1.0f, 1.0f, 1.0f, 0.0f});
        // `i` is captured by value because the loop variable is gone when the button is pressed.
        // `dialog` can be captured by reference since it sits on the root object these buttons
        // hang under.
        star.gameObject().AddComponent<engine::ui::Button>().onClick.push_back(
            [&dialog, i] { dialog.ChooseStars(i); });
        // Pushed in star order, so index i - 1 holds star i; ChooseStars relies on this.
        dialog.starGlyphs_.push_back(&AddText(star.gameObject(), "\xE2\x98\x85", 130.0f, kStarOff));
    }

    // The three rows share one position, so no more than one may be active at a time.
    auto makeRow = [&](const char* name) -> GameObject& {
        return AddElement(panel.gameObject(), name, {820.0f, 130.0f}, {0.0f, -290.0f}).gameObject();
    };
    GameObject& first = makeRow("FirstButtons");
    AddButton(first, "Postpone", texts.postponeButton, -200.0f, kSecondary,
              [&dialog] { dialog.Postpone(); });
    AddButton(first, "Refuse", texts.refuseButton, 200.0f, kSecondary,
              [&dialog] { dialog.Refuse(); });
    GameObject& low = makeRow("LowButtons");
    // Cancel reports the same answer as Postpone, so the handler cannot tell them apart.
    AddButton(low, "Cancel", texts.cancelButton, -200.0f, kSecondary,
              [&dialog] { dialog.Cancel(); });
    AddButton(low, "Feedback", texts.feedbackButton, 200.0f, kPrimary,
              [&dialog] { dialog.SendFeedback(); });
    GameObject& high = makeRow("HighButtons");
    AddButton(high, "Cancel", texts.cancelButton, -200.0f, kSecondary,
              [&dialog] { dialog.Cancel(); });
    AddButton(high, "Rate", texts.rateButton, 200.0f, kPrimary, [&dialog] { dialog.Rate(); });
    // Hidden until a rating picks one of them.
    low.SetActive(false);
    high.SetActive(false);
    dialog.firstButtons_ = &first;
    dialog.lowButtons_ = &low;
    dialog.highButtons_ = &high;

    // Only Close removes the dialog from here on, not a scene load.
    engine.DontDestroyOnLoad(root);
    return dialog;
}

void RatingDialog::ChooseStars(int stars) {
    if (closed_ || stars < 1 || stars > 5) {
        return;
    }
    stars_ = stars;
    // With 4 stars, indices 0 to 3 light up and index 4 goes dark. Recolouring all of them lets a
    // lower second choice take stars back.
    for (int i = 0; i < static_cast<int>(starGlyphs_.size()); ++i) {
        starGlyphs_[static_cast<std::size_t>(i)]->color = i < stars ? kStarOn : kStarOff;
    }
    const bool high = stars >= 4;
    message_->text = high ? texts_.highRatingMessage : texts_.lowRatingMessage;
    // Once a rating is given this row stays hidden; a later choice only swaps the low and high
    // rows.
    firstButtons_->SetActive(false);
    lowButtons_->SetActive(!high);
    highButtons_->SetActive(high);
}

void RatingDialog::Close(platform::RatingAnswer answer) {
    if (closed_) {
        return;
    }
    // Set before anything else, so a second press or a call from within the handler returns early
    // and the answer is given once.
    closed_ = true;
    // onClose_ is still read after this call, so Destroy must not free the component at once.
    engine().Destroy(gameObject());
    if (onClose_) {
        // Moved out first: the handler may open another dialog.
        auto onClose = std::move(onClose_);
        onClose(answer);
    }
}

}  // namespace pelko::review
