/*
 * Builds the view and projection matrices and runs them backwards to turn screen points into world
 * rays and points. ScreenPointToRay inverts projection times view, and ScreenToWorldPoint follows
 * that ray to a given depth.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/game_object.h"

namespace engine {

glm::mat4 Camera::ViewMatrix() const {
    return glm::inverse(transform().LocalToWorld());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    if (orthographic) {
        const float halfHeight = orthographicSize;
        const float halfWidth = halfHeight * aspect;
        return glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, nearClip, farClip);
    }
    float vertical = glm::radians(fieldOfView);
    if (minimumHorizontalFieldOfView > 0.0f && aspect > 0.0f) {
        // From tan(horizontal / 2) = aspect * tan(vertical / 2): keeping 40 degrees across at
        // aspect 0.5 needs about 72 degrees vertically. The 150 degree cap then also limits
        // fieldOfView itself.
        const float needed =
            2.0f * std::atan(std::tan(glm::radians(minimumHorizontalFieldOfView) * 0.5f) / aspect);
        vertical = std::min(std::max(vertical, needed), glm::radians(150.0f));
    }
    return glm::perspective(vertical, aspect, nearClip, farClip);
}

Ray Camera::ScreenPointToRay(glm::vec2 screenPoint, glm::vec2 screenSize) const {
    const float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    const glm::mat4 unproject = glm::inverse(ProjectionMatrix(aspect) * ViewMatrix());
    // Pixels become -1..1, so x = 400 of 800 gives 0. The floor of one pixel avoids dividing by an
    // empty screen.
    const glm::vec2 ndc = screenPoint / glm::max(screenSize, glm::vec2(1.0f)) * 2.0f - 1.0f;
    glm::vec4 nearPoint = unproject * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = unproject * glm::vec4(ndc, 1.0f, 1.0f);
    // Undoes the perspective; without dividing by w the points would not be in world space.
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return {glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screenPoint, glm::vec2 screenSize) const {
    const Ray ray = ScreenPointToRay({screenPoint.x, screenPoint.y}, screenSize);
    // The ray starts on the near plane; depth is counted along the camera's own axis.
    const glm::vec3 forward =
        glm::normalize(glm::vec3(transform().LocalToWorld() * glm::vec4(0.0f, 0.0f, -1.0f, 0.0f)));
    const float along = glm::dot(ray.direction, forward);
    // The ray starts nearClip ahead already. Depth 10 with nearClip 0.1 leaves 9.9, and a ray with
    // cosine 0.9 to the axis travels 11 to cover it.
    const float toDepth = screenPoint.z - nearClip;
    return ray.origin + ray.direction * (along > 1e-6f ? toDepth / along : toDepth);
}

}  // namespace engine
