/*
 * Places a rectangle by gestures and can put it back. InitPhotoTransform has to run first: it
 * finds the rectangle and records the rotation and scale that Restart returns to, while the
 * anchored position returns to zero. Movement goes to the rectangle, but scaling and turning go to
 * the object's transform.
 */
#include "photo/photo_transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/ui/rect_transform.h"

namespace pelko {
namespace {

float Sign(float value) { return value < 0.0f ? -1.0f : 1.0f; }

}  // namespace

void PhotoTransform::InitPhotoTransform() {
    photoTransform = gameObject().GetComponent<engine::ui::RectTransform>();
    // Kept in degrees; Restart converts back to radians.
    initRotation = glm::degrees(glm::eulerAngles(transform().localRotation));
    initScale = transform().localScale;
}

void PhotoTransform::Restart() {
    if (photoTransform == nullptr) {
        return;
    }
    photoTransform->anchoredPosition = {0.0f, 0.0f};
    transform().localRotation = glm::quat(glm::radians(initRotation));
    transform().localScale = initScale;
}

void PhotoTransform::Position(glm::vec3 vector3, glm::vec2 bounds) {
    if (photoTransform == nullptr) {
        return;
    }
    glm::vec2& at = photoTransform->anchoredPosition;
    at.x = std::clamp(at.x + vector3.x, -std::fabs(bounds.x), std::fabs(bounds.x));
    at.y = std::clamp(at.y + vector3.y, -std::fabs(bounds.y), std::fabs(bounds.y));
}

void PhotoTransform::Scale(float distance) {
    if (photoTransform == nullptr) {
        return;
    }
    const glm::vec3 scale = transform().localScale;
    const float width = photoTransform->CanvasRect().size().x;
    // A rectangle with no width cannot be pinched.
    const float step = width > 0.0f && std::isfinite(distance) ? distance / width : 0.0f;
    // The size is worked out without its sign, which is then put back: -1 with a step of 0.2 gives
    // 1.2 and ends as -1.2. Both axes take their size from x.
    const float m = std::clamp(std::fabs(scale.x) + step, 0.7f, 1.3f);
    transform().localScale = {m * Sign(scale.x), m * Sign(scale.y), 1.0f};
}

void PhotoTransform::Rotate(float rotation) {
    if (!std::isfinite(rotation)) {
        return;
    }
    const float degrees = rotation * 180.0f / 3.1415927f;
    // Multiplying on the left turns about the parent's z axis, whatever the present rotation.
    transform().localRotation =
        glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)) *
        transform().localRotation;
}

float PhotoTransform::RotationDegrees() const {
    return glm::degrees(glm::roll(transform().localRotation));
}

}  // namespace pelko
