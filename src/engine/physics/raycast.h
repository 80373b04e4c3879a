// Ray casts against the box-shaped hit areas of the active scenes: the nearest hit wins.
#pragma once

#include <glm/vec3.hpp>
#include <limits>
#include <optional>

namespace engine {

class BoxCollider;
class Engine;

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, -1.0f};  // need not be normalised
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    float distance = 0.0f;  // world units from the ray's origin
    glm::vec3 point{0.0f};
};

// Where the ray enters `box` (or starts inside it), if it does within `maxDistance`.
[[nodiscard]] std::optional<RaycastHit> RaycastBox(const BoxCollider& box, const Ray& ray,
                                                   float maxDistance);
[[nodiscard]] std::optional<RaycastHit> Raycast(
    Engine& engine, const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity());

}  // namespace engine
