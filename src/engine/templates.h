// A template of scene objects: a name and a builder that gives a fresh object its components
// and field values, so every copy starts alike. Copies wake (Awake, OnEnable) once the builder
// has run, so the builder's fields are in place when the components first look at them.
#pragma once

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>

namespace engine {

class Engine;
class GameObject;

class Template {
  public:
    using Builder = std::function<void(GameObject&)>;
    Template(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}

    [[nodiscard]] const std::string& name() const { return name_; }
    // A new copy in the active scene (or under `parent`), at a world position and rotation.
    GameObject& Instantiate(Engine& engine, const glm::vec3& position,
                            const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                            GameObject* parent = nullptr) const;

  private:
    std::string name_;
    Builder build_;
};

}  // namespace engine
