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

namespace pelko::splash {
namespace {

using engine::Color;
using engine::GameObject;
using engine::ui::AddElement;
using engine::ui::AddText;

constexpr Color kCard{1.0f, 0.98f, 0.94f, 1.0f};
constexpr Color kInk{0.20f, 0.22f, 0.38f, 1.0f};
constexpr Color kWheel{0.93f, 0.95f, 1.0f, 1.0f};
constexpr Color kArrow{0.55f, 0.62f, 0.90f, 1.0f};
constexpr Color kArrowPressed{0.40f, 0.47f, 0.78f, 1.0f};
constexpr Color kAccept{0.35f, 0.70f, 0.45f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Where each slot of the wheel rests. Slot 0 is where labels are recycled, hidden in the middle
// behind the selected year; slots 1 and 3 show the years before and after, smaller and paler.
struct Slot {
    glm::vec2 position;
    float alpha;
    float scale;
};
constexpr std::array<Slot, 4> kSlots{{
    {{0.0f, 0.0f}, 0.0f, 0.4f},
    {{0.0f, 125.0f}, 0.45f, 0.7f},
    {{0.0f, 0.0f}, 1.0f, 1.0f},
    {{0.0f, -125.0f}, 0.45f, 0.7f},
}};

AgeGate::HoldingButton& Arrow(GameObject& parent, const char* name, const char* glyph, float y) {
    auto& rect = AddElement(parent, name, {240.0f, 110.0f}, {0.0f, y});
    rect.gameObject().AddComponent<engine::ui::Image>().color = kArrow;
    auto& holding = rect.gameObject().AddComponent<AgeGate::HoldingButton>();
    holding.pressColor = kArrowPressed;
    auto& glyphRect = AddElement(rect.gameObject(), "Glyph", {200.0f, 120.0f}, {0.0f, 0.0f});
    AddText(glyphRect.gameObject(), glyph, 80.0f, kWhite);
    return holding;
}

}  // namespace

AgeGate::UiAgeGate& BuildAgeGatePanel(GameObject& parent) {
    const LanguageTexts& texts = DataManager::Manager().GetText();
    auto& panel = AddElement(parent, "AgeGate", {900.0f, 1400.0f}, {0.0f, 0.0f});
    panel.gameObject().AddComponent<engine::ui::Image>().color = kCard;

    auto& question = AddElement(panel.gameObject(), "Question", {820.0f, 220.0f}, {0.0f, 560.0f});
    AddText(question.gameObject(), texts.AGE_GATE_TEXT, 52.0f, kInk);

    auto& wheelRect = AddElement(panel.gameObject(), "Wheel", {520.0f, 380.0f}, {0.0f, 90.0f});
    wheelRect.gameObject().AddComponent<engine::ui::Image>().color = kWheel;
    wheelRect.gameObject().AddComponent<engine::ui::Mask>();
    auto& wheel = wheelRect.gameObject().AddComponent<AgeGate::UiAgeRotation>();
    for (std::size_t i = 0; i < kSlots.size(); ++i) {
        auto& labelRect = AddElement(wheelRect.gameObject(), "Year" + std::to_string(i),
                                     {480.0f, 150.0f}, kSlots[i].position);
        labelRect.transform().localScale = glm::vec3(kSlots[i].scale);
        auto& text = AddText(labelRect.gameObject(), "", 110.0f, kInk);
        text.color.a = kSlots[i].alpha;
        auto& label = labelRect.gameObject().AddComponent<AgeGate::ElementUiAgeRotation>();
        label.FinishMoveEvent.AddListener([&wheel] { wheel.FinishMoveEventReciver(); });
        wheel.texts.push_back(&label);
    }

    auto& gate = panel.gameObject().AddComponent<AgeGate::UiAgeGate>();
    gate.ageRotation = &wheel;
    wheel.allowToMoveEvent.AddListener([&gate] { gate.AllowToMoveEventReciver(); });
    Arrow(panel.gameObject(), "Previous", "\xE2\x96\xB2", 360.0f).eventButton.AddListener([&gate] {
        gate.PreviousYear();
    });
    Arrow(panel.gameObject(), "Next", "\xE2\x96\xBC", -180.0f).eventButton.AddListener([&gate] {
        gate.NextYear();
    });

    auto& accept = AddElement(panel.gameObject(), "Accept", {520.0f, 150.0f}, {0.0f, -520.0f});
    accept.gameObject().AddComponent<engine::ui::Image>().color = kAccept;
    accept.gameObject().AddComponent<engine::ui::Button>().onClick.push_back(
        [&gate] { gate.Accept(); });
    auto& acceptLabel = AddElement(accept.gameObject(), "Label", {500.0f, 140.0f}, {0.0f, 0.0f});
    AddText(acceptLabel.gameObject(), texts.ACCEPT, 60.0f, kWhite);
    return gate;
}

}  // namespace pelko::splash
