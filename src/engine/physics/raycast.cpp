/*
 * Finds where a ray first meets the boxes on scene objects. Raycast walks the persistent and the
 * active scene and keeps the nearest result of RaycastBox, which takes the ray into the box's
 * space, clips it there and measures the hit back in world units.
 */
#include "engine/physics/raycast.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/engine.h"
#include "engine/physics/box_collider.h"

namespace engine {

std::optional<RaycastHit> RaycastBox(const BoxCollider& box, const Ray& ray, float maxDistance) {
    const float length = glm::length(ray.direction);
    if (length <= 0.0f) {
        return std::nullopt;
    }
    const glm::vec3 direction = ray.direction / length;
    // Into the box's own space, where it is an axis-aligned box; the scale goes with it.
    const glm::mat4 toWorld = box.transform().LocalToWorld();
    const glm::mat4 toLocal = glm::inverse(toWorld);
    const glm::vec3 origin = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
    // A w of 0 leaves the translation out. The result is not normalised again, so a given t means
    // the same point in both spaces.
    const glm::vec3 localDirection = glm::vec3(toLocal * glm::vec4(direction, 0.0f));
    const glm::vec3 low = box.center - box.size * 0.5f;
    const glm::vec3 high = box.center + box.size * 0.5f;
    // Starting at 0 ignores what lies behind the origin, and makes a ray that starts inside the
    // box hit at distance 0.
    float enter = 0.0f;
    float leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(localDirection[axis]) < 1e-12f) {
            if (origin[axis] < low[axis] || origin[axis] > high[axis]) {
                return std::nullopt;  // parallel to this slab and outside it
            }
            continue;
        }
        // Each axis gives the span of t inside one slab, and the ray is in the box where all three
        // overlap: from 3 along -1 against -0.5 to 0.5, t0 = 3.5 and t1 = 2.5, swapped to 2.5 and
        // 3.5.
        float t0 = (low[axis] - origin[axis]) / localDirection[axis];
        float t1 = (high[axis] - origin[axis]) / localDirection[axis];
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) {
            return std::nullopt;
        }
    }
    const glm::vec3 localPoint = origin + localDirection * enter;
    const glm::vec3 point = glm::vec3(toWorld * glm::vec4(localPoint, 1.0f));
    const float distance = glm::length(point - ray.origin);
    if (distance > maxDistance) {
        return std::nullopt;
    }
    return RaycastHit{const_cast<BoxCollider*>(&box), distance, point};
}

std::optional<RaycastHit> Raycast(Engine& engine, const Ray& ray, float maxDistance) {
    std::optional<RaycastHit> nearest;
    for (Scene* scene : {&engine.scenes().persistent(), &engine.scenes().active()}) {
        for (const auto& object : scene->objects()) {
            if (!object->activeInHierarchy()) {
                continue;
            }
            for (BoxCollider* box : object->GetComponents<BoxCollider>()) {
                if (!box->enabled()) {
                    continue;
                }
                // At equal distances the first one found stays, and the persistent scene is
                // searched first.
                if (auto hit = RaycastBox(*box, ray, maxDistance);
                    hit && (!nearest || hit->distance < nearest->distance)) {
                    nearest = hit;
                }
            }
        }
    }
    return nearest;
}

}  // namespace engine
