// A scene object: a name, an active switch, a place in the hierarchy, a transform and its
// components. Objects are created through their scene (or the engine) and destroyed through
// the engine; a destroyed object is swept at the end of the frame, and handles then report it
// as gone.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/message.h"
#include "engine/transform.h"

namespace engine {

class Engine;
class Scene;

class GameObject {
  public:
    GameObject(Engine& engine, Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::string tag;

    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    [[nodiscard]] Transform& transform() { return transform_; }
    [[nodiscard]] const Transform& transform() const { return transform_; }

    [[nodiscard]] GameObject* parent() const { return parent_; }
    [[nodiscard]] std::span<GameObject* const> children() const { return children_; }
    // Moves the object under `parent` (nullptr: to the root), keeping its local transform.
    void SetParent(GameObject* parent);
    // A descendant by a path of names separated by "/", such as "Panel/Title".
    [[nodiscard]] GameObject* FindChild(std::string_view path) const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        std::shared_ptr<T> component;
        {
            detail::ConstructingScope scope(this);
            // One allocation for the component and its control block: the liveness check of
            // a handle then reads memory next to the component it guards.
            component = std::make_shared<T>(std::forward<Args>(args)...);
        }
        T& added = *component;
        Attach(std::move(component));
        return added;
    }

    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& component : components_) {
            if (auto* found = dynamic_cast<T*>(component.get());
                found && !component->destroyPending_) {
                return found;
            }
        }
        return nullptr;
    }

    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components_) {
            if (auto* match = dynamic_cast<T*>(component.get());
                match && !component->destroyPending_) {
                found.push_back(match);
            }
        }
        return found;
    }

    // Depth first, this object included.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (const GameObject* child : children_) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

    template <class T>
    [[nodiscard]] T* GetComponentInParent() const {
        for (const GameObject* object = this; object != nullptr; object = object->parent_) {
            if (T* found = object->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    [[nodiscard]] std::span<const std::shared_ptr<Component>> components() const {
        return components_;
    }

    // Calls the handler named `id` on every component of this object that has one, in the
    // order they were added. An inactive object receives nothing. True when a handler ran.
    bool SendMessage(MessageId id, const Payload& payload = {});
    bool SendMessage(std::string_view name, const Payload& payload = {}) {
        return SendMessage(InternMessageName(name), payload);
    }

    [[nodiscard]] ObjectHandle handle() const { return {const_cast<GameObject*>(this), self_}; }
    // True from the moment Destroy is called on the object or an ancestor.
    [[nodiscard]] bool destroyPending() const { return destroyPending_; }
    [[nodiscard]] Engine& engine() const { return engine_; }
    // Changes whenever the set of components or their handlers changes; lets message routes
    // cached elsewhere know they must be resolved again.
    [[nodiscard]] std::uint32_t handlersVersion() const { return handlersVersion_; }
    void BumpHandlersVersion();
    [[nodiscard]] Scene& scene() const { return *scene_; }

  private:
    friend class Engine;
    friend class Scene;

    void Attach(std::shared_ptr<Component> component);

    Engine& engine_;
    Scene* scene_;
    std::string name_;
    Transform transform_{*this};
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::shared_ptr<Component>> components_;
    std::weak_ptr<const void> self_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    std::uint32_t handlersVersion_ = 0;
};

}  // namespace engine
