// Position, rotation and scale of a scene object relative to its parent.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Stores an object's placement as plain local fields and derives world values from them and the
// parent's on demand. The world setters write back into the local fields, so those remain the only
// state.
class GameObject;

class Transform {
  public:
    // Keeps a reference, so the owner must outlive the transform.
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    glm::vec3 localPosition{0.0f};
    // Identity rotation, with w first in the constructor.
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    [[nodiscard]] glm::mat4 LocalMatrix() const;
    [[nodiscard]] glm::mat4 LocalToWorld() const;
    [[nodiscard]] glm::mat4 WorldToLocal() const;

    [[nodiscard]] glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    [[nodiscard]] glm::quat rotation() const;
    void SetRotation(const glm::quat& world);

    [[nodiscard]] glm::vec3 TransformPoint(const glm::vec3& local) const;
    [[nodiscard]] glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

    // Null for an object without a parent, whose local values are then its world values.
    [[nodiscard]] Transform* parent() const;
    [[nodiscard]] GameObject& gameObject() const { return owner_; }

  private:
    GameObject& owner_;
};

}  // namespace engine
