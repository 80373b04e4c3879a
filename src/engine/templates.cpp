/*
 * Builds a copy of a template while awakening is deferred, so the builder can fill in fields
 * first.
 */
#include "engine/templates.h"

#include "engine/engine.h"

namespace engine {

GameObject& Template::Instantiate(Engine& engine, const glm::vec3& position,
                                  const glm::quat& rotation, GameObject* parent) const {
    // Has to stay in scope until the builder has run.
    auto batch = engine.DeferAwake();
    GameObject& object = engine.CreateObject(name_ + "(Clone)", parent);
    object.transform().SetPosition(position);
    object.transform().SetRotation(rotation);
    if (build_) {
        build_(object);
    }
    return object;
}

}  // namespace engine
