/*
 * Converts between an object's local values and world space by walking up the parent chain.
 * Nothing is cached: each call recomputes the chain, so a changed ancestor shows at once.
 */
#include "engine/transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/game_object.h"

namespace engine {

// The product applies scale first, then rotation, then translation.
glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::toMat4(localRotation);
    return glm::scale(m, localScale);
}

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p != nullptr ? &p->transform() : nullptr;
}

glm::mat4 Transform::LocalToWorld() const {
    const Transform* p = parent();
    return p != nullptr ? p->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

// Needs a non-zero scale on every axis up the chain, or there is no inverse.
glm::mat4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

glm::vec3 Transform::position() const {
    return glm::vec3(LocalToWorld()[3]);
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* p = parent();
    localPosition = p != nullptr ? p->InverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    return p != nullptr ? p->rotation() * localRotation : localRotation;
}

// Removes the parent's rotation from the left: under a parent turned 90 degrees about z, a world
// turn of 120 is stored as 30.
void Transform::SetRotation(const glm::quat& world) {
    const Transform* p = parent();
    localRotation = p != nullptr ? glm::inverse(p->rotation()) * world : world;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

}  // namespace engine
