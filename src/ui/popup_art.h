// The pop-ups' pictures (assets/ui/popup, drawn into Popup/ by the build): cream cards with
// a sky band for the title and pill buttons. Each picture is drawn at its panel's shape, so an
// element takes the picture that matches its size rather than a stretched one.
#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "engine/game_object.h"
#include "engine/render/render_list.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

namespace pelko::popup_art {

inline constexpr engine::Color kInk{0.27f, 0.22f, 0.37f, 1.0f};
inline constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// A held pill darkens a little, as a pressed button does.
inline constexpr engine::Color kPressedTint{0.82f, 0.82f, 0.86f, 1.0f};

struct Picture {
    const char* texture;
    glm::vec2 pixels;
};

// 900 x 900: the question and rating cards; the band is the top 200 units.
inline constexpr Picture kCard{"Popup/popup_card.png", {900.0f, 900.0f}};
inline constexpr float kCardBand = 200.0f;
// 900 x 1400: the age gate; the band is the top 272 units.
inline constexpr Picture kTallCard{"Popup/popup_frame_tall.png", {900.0f, 1400.0f}};
inline constexpr float kTallCardBand = 272.0f;
inline constexpr Picture kWheel{"Popup/popup_wheel.png", {520.0f, 380.0f}};
// Pills are 20:7; buttons keep that shape at whatever width they take.
inline constexpr Picture kGreenPill{"Popup/popup_pill.png", {400.0f, 140.0f}};
inline constexpr Picture kBluePill{"Popup/popup_pill_blue.png", {400.0f, 140.0f}};
inline constexpr Picture kOrangePill{"Popup/popup_pill_orange.png", {400.0f, 140.0f}};

[[nodiscard]] inline glm::vec2 PillSize(float width) {
    return {width, width * 0.35f};
}
// The pill's face sits a little above the picture's middle, over its darker lower edge.
[[nodiscard]] inline glm::vec2 PillLabelOffset(float width) {
    return {0.0f, width * 0.0125f};
}

inline engine::ui::Image& Show(engine::GameObject& object, const Picture& picture,
                               bool catchesTouches = true) {
    auto& image = object.AddComponent<engine::ui::Image>();
    engine::ui::Sprite sprite;
    sprite.name = picture.texture;
    sprite.texture = picture.texture;
    sprite.pixelSize = picture.pixels;
    image.sprite = sprite;
    image.color = kWhite;
    image.raycastTarget = catchesTouches;
    return image;
}

}  // namespace pelko::popup_art
