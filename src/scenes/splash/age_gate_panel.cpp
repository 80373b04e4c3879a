/*
 * Builds the age question card under a given parent and connects its parts. A wheel of four labels
 * shows the years, the arrows ask the gate for the previous or next one, and Accept confirms.
 * Control runs both ways: the gate holds a pointer to the wheel, while the wheel and its labels
 * report back through events. The gate is returned for the caller to use, but it belongs to the
 * panel's object.
 */
#include "scenes/splash/age_gate_panel.h"

#include <array>
#include <string>

#include "core/data_manager.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "startup/age_gate/element_ui_age_rotation.h"
#include "startup/age_gate/holding_button.h"
#include "startup/age_gate/ui_age_gate.h"
#include "startup/age_gate/ui_age_rotation.h"
#include "ui/popup_art.h"

namespace pelko::splash {
namespace {

using engine::Color;
using engine::GameObject;
using engine::ui::AddElement;
using engine::ui::AddText;

using popup_art::kInk;

// The widths set both the pill's size and the offset of its label, so both calls must use the same
// constant.
constexpr float kArrowWidth = 300.0f;
constexpr float kAcceptWidth = 480.0f;

// Where each slot of the wheel rests. Slot 0 is where labels are recycled, hidden in the middle
// behind the selected year; slots 1 and 3 show the years before and after, smaller and paler.
struct Slot {
    glm::vec2 position;
    float alpha;
    float scale;
};
// The order matters, as it becomes the order of the wheel's texts. The outer labels lie 125 units
// from the middle and are 150 * 0.7 = 105 tall, so they end at 177.5, just inside the wheel's half
// height of 190.
constexpr std::array<Slot, 4> kSlots{{
    {{0.0f, 0.0f}, 0.0f, 0.4f},
    {{0.0f, 125.0f}, 0.45f, 0.7f},
    {{0.0f, 0.0f}, 1.0f, 1.0f},
    {{0.0f, -125.0f}, 0.45f, 0.7f},
}};

// The click listener is left to the caller, which is why the HoldingButton is returned and not the
// rect.
AgeGate::HoldingButton& Arrow(GameObject& parent, const char* name, const char* glyph, float y) {
    auto& rect = AddElement(parent, name, popup_art::PillSize(kArrowWidth), {0.0f, y});
    popup_art::Show(rect.gameObject(), popup_art::kOrangePill);
    auto& holding = rect.gameObject().AddComponent<AgeGate::HoldingButton>();
    holding.pressColor = popup_art::kPressedTint;
    auto& glyphRect = AddElement(rect.gameObject(), "Glyph", {200.0f, 90.0f},
                                 popup_art::PillLabelOffset(kArrowWidth));
    AddText(glyphRect.gameObject(), glyph, 60.0f, kInk);
    return holding;
}

}  // namespace

AgeGate::UiAgeGate& BuildAgeGatePanel(GameObject& parent) {
    // The texts are read while the panel is being built, so the language has to be set before this
    // call.
    const LanguageTexts& texts = DataManager::Manager().GetText();
    auto& panel = AddElement(parent, "AgeGate", {900.0f, 1400.0f}, {0.0f, 0.0f});
    popup_art::Show(panel.gameObject(), popup_art::kTallCard);

    // The question fills the card's sky band, clear of its corners.
    constexpr float kBandMiddle = 700.0f - popup_art::kTallCardBand * 0.5f;
    // Heights count from the card's middle, so 700 is its top edge, half of 1400, and the band's
    // middle lies half a band below it. A new card height needs a new 700.
    auto& question =
        AddElement(panel.gameObject(), "Question", {720.0f, 210.0f}, {0.0f, kBandMiddle + 6.0f});
    AddText(question.gameObject(), texts.AGE_GATE_TEXT, 50.0f, kInk);

    auto& wheelRect = AddElement(panel.gameObject(), "Wheel", {520.0f, 380.0f}, {0.0f, 60.0f});
    popup_art::Show(wheelRect.gameObject(), popup_art::kWheel);
    // Clips the labels to the wheel, so a year on the move does not show over the rest of the
    // card.
    wheelRect.gameObject().AddComponent<engine::ui::Mask>();
    auto& wheel = wheelRect.gameObject().AddComponent<AgeGate::UiAgeRotation>();
    for (std::size_t i = 0; i < kSlots.size(); ++i) {
        auto& labelRect = AddElement(wheelRect.gameObject(), "Year" + std::to_string(i),
                                     {480.0f, 150.0f}, kSlots[i].position);
        labelRect.transform().localScale = glm::vec3(kSlots[i].scale);
        // Labels start empty; no year is written while building.
        auto& text = AddText(labelRect.gameObject(), "", 110.0f, kInk);
        text.color.a = kSlots[i].alpha;
        auto& label = labelRect.gameObject().AddComponent<AgeGate::ElementUiAgeRotation>();
        // Every label reports to the same wheel when its move ends. The handlers hold plain
        // references, so wheel, labels and gate have to live and go together.
        label.FinishMoveEvent.AddListener([&wheel] { wheel.FinishMoveEventReciver(); });
        wheel.texts.push_back(&label);
    }

    auto& gate = panel.gameObject().AddComponent<AgeGate::UiAgeGate>();
    gate.ageRotation = &wheel;
    // The gate can only be hooked up now because it is created after the wheel it points to.
    wheel.allowToMoveEvent.AddListener([&gate] { gate.AllowToMoveEventReciver(); });
    // The wheel spans y -130 to 250, so this arrow at 335 sits above it and the next one at -210
    // below.
    Arrow(panel.gameObject(), "Previous", "\xE2\x96\xB2", 335.0f).eventButton.AddListener([&gate] {
        gate.PreviousYear();
    });
    Arrow(panel.gameObject(), "Next", "\xE2\x96\xBC", -210.0f).eventButton.AddListener([&gate] {
        gate.NextYear();
    });

    auto& accept = AddElement(panel.gameObject(), "Accept", popup_art::PillSize(kAcceptWidth),
                              {0.0f, -480.0f});
    popup_art::Show(accept.gameObject(), popup_art::kGreenPill);
    // Accept is an ordinary button that acts on a click, unlike the arrows, which are
    // HoldingButtons with an event of their own.
    accept.gameObject().AddComponent<engine::ui::Button>().onClick.push_back(
        [&gate] { gate.Accept(); });
    auto& acceptLabel = AddElement(accept.gameObject(), "Label", {420.0f, 120.0f},
                                   popup_art::PillLabelOffset(kAcceptWidth));
    AddText(acceptLabel.gameObject(), texts.ACCEPT, 60.0f, kInk);
    return gate;
}

}  // namespace pelko::splash
