// A box or circle on a scene object, in the object's local units (scaled with it). Its body
// is the object's Rigidbody2D settings, or static without one. A trigger reports the other
// colliders that begin to overlap it; components of the object hear of each through
// TriggerListener2D after the world's step.
#pragma once

#include <glm/vec2.hpp>

#include "engine/component.h"

class b2Body;

namespace engine {

class Collider2D;
class Physics2DWorld;

// Implemented by components that want to hear of contacts of their object's colliders.
class TriggerListener2D {
  public:
    virtual void OnTriggerEnter2D(Collider2D& other) = 0;

  protected:
    ~TriggerListener2D() = default;
};

class Collider2D : public Component {
  public:
    enum class Shape { Box, Circle };
    Shape shape = Shape::Box;
    glm::vec2 size{1.0f};  // box
    float radius = 0.5f;   // circle
    glm::vec2 offset{0.0f};
    bool isTrigger = false;

    // The body in the world while the collider is enabled; internal to the world.
    [[nodiscard]] b2Body* body() const { return body_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class Physics2DWorld;
    b2Body* body_ = nullptr;
    Physics2DWorld* world_ = nullptr;  // while body_ is set
    glm::vec2 builtScale_{0.0f};       // the object's scale the fixture was made for
    bool bodyDynamic_ = false;
};

}  // namespace engine
