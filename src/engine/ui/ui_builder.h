// Helpers for building an interface in code: an element placed in its parent's rectangle by an
// anchor point, a size and an offset (all in canvas units), and the text or colour it shows.
#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render/render_list.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine::ui {

inline RectTransform& AddElement(GameObject& parent, std::string name, glm::vec2 size,
                                 glm::vec2 position = {0.0f, 0.0f},
                                 glm::vec2 anchor = {0.5f, 0.5f}) {
    auto& rect =
        parent.engine().CreateObject(std::move(name), &parent).AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    return rect;
}

inline Text& AddText(GameObject& object, std::string text, float fontSize, Color color) {
    auto& label = object.AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    return label;
}

inline Image& AddImage(GameObject& object, Color color) {
    auto& image = object.AddComponent<Image>();
    image.color = color;
    return image;
}

}  // namespace engine::ui
