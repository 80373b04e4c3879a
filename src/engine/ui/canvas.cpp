/*
 * Derives the canvas scale from the screen size and polls that size each frame. On a change,
 * Update reapplies the layout before it calls the listeners, so they see the new arrangement.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/ui/ratio_fitter.h"

namespace engine::ui {

// Held to at least 1 pixel so the logarithms in scaleFactor stay finite.
glm::vec2 Canvas::screenSize() const {
    return {static_cast<float>(std::max(input().screenWidth(), 1)),
            static_cast<float>(std::max(input().screenHeight(), 1))};
}

float Canvas::scaleFactor() const {
    const glm::vec2 screen = screenSize();
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With a 1080 x 1920 reference, a 2160 x 1920 screen has logs 1 and 0; a match of 0.5 gives
    // 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void Canvas::OnScreenResized(ComponentHandle owner, std::function<void()> call) {
    resizeListeners_.push_back({std::move(owner), std::move(call)});
}

void Canvas::Awake() {
    // Keeps the first Update from reporting the initial size as a change.
    lastScreen_ = screenSize();
}

void Canvas::Update() {
    const glm::vec2 screen = screenSize();
    if (screen == lastScreen_) {
        return;
    }
    lastScreen_ = screen;
    RebuildLayout(gameObject());
    std::erase_if(resizeListeners_, [](const ResizeListener& l) { return !l.owner.IsAlive(); });
    // A copy: a listener may add listeners.
    const auto listeners = resizeListeners_;
    for (const ResizeListener& listener : listeners) {
        // Checked again because an earlier listener may have destroyed this owner.
        if (listener.owner.IsAlive() && listener.call) {
            listener.call();
        }
    }
}

Rect Canvas::rect() const {
    return {{0.0f, 0.0f}, screenSize() / scaleFactor()};
}

}  // namespace engine::ui
