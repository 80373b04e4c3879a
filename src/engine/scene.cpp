/*
 * Owns a scene's objects in one list, kept in creation order, and lets an object move to another
 * scene by Release here and Adopt there.
 */
#include "engine/scene.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"

namespace engine {

Scene::~Scene() = default;

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    Scene& owner = parent != nullptr ? parent->scene() : *this;
    auto object = std::make_shared<GameObject>(engine_, owner, std::move(name));
    GameObject& created = *object;
    created.self_ = object;
    // Stored before SetParent runs, so the object is already in its owner's list when the link is
    // made.
    owner.objects_.push_back(std::move(object));
    if (parent != nullptr) {
        created.SetParent(parent);
    }
    return created;
}

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& object : objects_) {
        // Objects waiting to be destroyed are passed over, so a replacement of the same name can
        // be found.
        if (object->name() == name && !object->destroyPending()) {
            return object.get();
        }
    }
    return nullptr;
}

// Hands over ownership without destroying the object, or returns null when this scene does not own
// it.
std::shared_ptr<GameObject> Scene::Release(GameObject& object) {
    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [&object](const auto& owned) { return owned.get() == &object; });
    if (it == objects_.end()) {
        return nullptr;
    }
    std::shared_ptr<GameObject> released = std::move(*it);
    objects_.erase(it);
    return released;
}

// An adopted object goes to the end, behind those already here.
void Scene::Adopt(std::shared_ptr<GameObject> object) {
    if (object) {
        objects_.push_back(std::move(object));
    }
}

}  // namespace engine
