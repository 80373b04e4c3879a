/*
 * Moves, scales, turns and cycles one picture by editing its own object's transform. Awake sets
 * the starting placement, puts a bad index back to 0 and shows the picture. The gesture methods
 * then add steps to the placement, while Next and Prev change just the index and the sprite, so a
 * new picture keeps the placement of the last one.
 */
#include "photo/pelko_photo_images.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "core/analytics_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/camera_space_element.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace pelko {

bool PelkoPhotoImages::Valid() const {
    const bool ok = !images.empty() && currentImage >= 0 &&
                    currentImage < static_cast<int>(images.size());
    if (!ok) {
        engine::log::Error("Photos: the picture list has no picture " +
                           std::to_string(currentImage) + " (it holds " +
                           std::to_string(images.size()) + ")");
    }
    return ok;
}

void PelkoPhotoImages::Awake() {
    Restart();
    // With an empty list the index becomes 0 and ShowCurrent leaves the sprite as it is.
    if (!Valid()) {
        currentImage = 0;
    }
    ShowCurrent();
    AnalyticsManager::Manager().SendEnterSceneEvent(Scene::Photos);
}

void PelkoPhotoImages::ShowCurrent() {
    auto* image = gameObject().GetComponent<engine::ui::Image>();
    if (image != nullptr && currentImage >= 0 && currentImage < static_cast<int>(images.size())) {
        image->sprite = images[static_cast<std::size_t>(currentImage)];
    }
}

void PelkoPhotoImages::Restart() {
    transform().localPosition = {0.0f, 0.0f, -1.0f};
    transform().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    transform().localScale = {0.5f, 0.5f, 0.5f};
}

void PelkoPhotoImages::Next() {
    if (images.empty()) {
        return;
    }
    ++currentImage;
    if (currentImage >= static_cast<int>(images.size())) {
        currentImage = 0;
    }
    ShowCurrent();
}

// Steps back and wraps: with 3 pictures, index 0 becomes -1 and then 2. An empty list returns
// first, since the wrap would leave -1.
void PelkoPhotoImages::Prev() {
    if (images.empty()) {
        return;
    }
    --currentImage;
    if (currentImage < 0) {
        currentImage = static_cast<int>(images.size()) - 1;
    }
    ShowCurrent();
}

void PelkoPhotoImages::Position(glm::vec3 vector3, glm::vec2 bounds) {
    glm::vec3& at = transform().localPosition;
    // The absolute values keep the lower limit at or below the upper one, which std::clamp
    // requires. With a bound of 5, 4.5 moved by 1 stops at 5.
    at.x = std::clamp(at.x + vector3.x, -std::fabs(bounds.x), std::fabs(bounds.x));
    at.y = std::clamp(at.y + vector3.y, -std::fabs(bounds.y), std::fabs(bounds.y));
    at.z += vector3.z;
}

void PelkoPhotoImages::Scale(float distance) {
    // The width in world units of the box around the picture as drawn.
    float width = 0.0f;
    const auto* rect = gameObject().GetComponent<engine::ui::RectTransform>();
    const auto* placement = gameObject().GetComponent<engine::ui::CameraSpaceElement>();
    if (rect != nullptr && placement != nullptr) {
        const engine::ui::Rect screen = rect->ScreenRect();
        const glm::mat3 map = rect->ScreenMatrix();
        float low = 1e30f, high = -1e30f;
        // All four corners are mapped, because on a turned picture any of them can be the leftmost
        // or rightmost.
        for (glm::vec2 corner : {screen.min, screen.max, glm::vec2{screen.min.x, screen.max.y},
                                 glm::vec2{screen.max.x, screen.min.y}}) {
            const float x = (map * glm::vec3(corner, 1.0f)).x;
            low = std::min(low, x);
            high = std::max(high, x);
        }
        width = (high - low) * placement->WorldUnitsPerPixel();
    }
    // A width of 2 and a distance of 0.5 add 0.25, so a scale of 0.5 grows to 0.75. Without a
    // width, or with a distance that is not finite, nothing is added.
    const float step = width > 0.0f && std::isfinite(distance) ? distance / width : 0.0f;
    const float m = std::clamp(transform().localScale.x + step, 0.1f, 1.0f);
    transform().localScale = {m, m, 1.0f};
}

void PelkoPhotoImages::Rotate(float rotation) {
    // A NaN would stay in the rotation for good, since each turn is multiplied onto the last.
    if (!std::isfinite(rotation)) {
        return;
    }
    transform().localRotation =
        glm::angleAxis(glm::radians(rotation * 180.0f / 3.1415927f), glm::vec3(0, 0, 1)) *
        transform().localRotation;
}

}  // namespace pelko
