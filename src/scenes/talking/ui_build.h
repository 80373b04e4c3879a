// Small builders the main scene's interface files share: a placed rectangle, a picture from
// the data folder, a caption.
#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "engine/game_object.h"
#include "engine/render/render_list.h"
#include "engine/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace pelko::talking_ui {

// Ink of the app's pictures, for captions on light backgrounds.
inline constexpr engine::Color kInk{0.27f, 0.22f, 0.37f, 1.0f};

// Both anchors and the pivot take the same value, so the rectangle never stretches with its
// parent: size is its real size, and position runs from a point of the parent to the same point of
// the rectangle. With anchor {1, 0}, size 160 and position {-232, 64}, the right edge stands 232
// in from the parent's right and the bottom edge 64 up.
inline engine::ui::RectTransform& Place(engine::Scene& scene, const std::string& name,
                                        engine::GameObject& parent, glm::vec2 anchor,
                                        glm::vec2 size, glm::vec2 position) {
    auto& rect = scene.CreateObject(name, &parent).AddComponent<engine::ui::RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    return rect;
}

// The path serves as the name too, and the pixel size is the caller's word: nothing here reads it
// from the picture.
inline engine::ui::Sprite Picture(const std::string& texture, glm::vec2 pixels) {
    engine::ui::Sprite sprite;
    sprite.name = texture;
    sprite.texture = texture;
    sprite.pixelSize = pixels;
    return sprite;
}

// Adds a new Image on each call, so call it once per object.
inline engine::ui::Image& PictureImage(engine::GameObject& object, const std::string& texture,
                                       glm::vec2 pixels = {256.0f, 256.0f}) {
    auto& image = object.AddComponent<engine::ui::Image>();
    image.sprite = Picture(texture, pixels);
    return image;
}

inline engine::ui::Text& Caption(engine::GameObject& object, const std::string& text, float size,
                                 engine::Color color = kInk) {
    auto& caption = object.AddComponent<engine::ui::Text>();
    caption.text = text;
    caption.fontSize = size;
    caption.color = color;
    return caption;
}

}  // namespace pelko::talking_ui
