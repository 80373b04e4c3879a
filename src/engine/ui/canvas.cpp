#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace engine::ui {

glm::vec2 Canvas::screenSize() const {
    return {static_cast<float>(std::max(input().screenWidth(), 1)),
            static_cast<float>(std::max(input().screenHeight(), 1))};
}

float Canvas::scaleFactor() const {
    const glm::vec2 screen = screenSize();
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Rect Canvas::rect() const {
    return {{0.0f, 0.0f}, screenSize() / scaleFactor()};
}

}  // namespace engine::ui
