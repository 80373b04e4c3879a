/*
 * Keeps the object tree and hands messages to an object's components. Changes to the active flag
 * or the parent end in Engine::PropagateActive, which works out the effective state and runs the
 * hooks. Attach registers a component fully before the engine may wake it.
 */
#include "engine/game_object.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/scene.h"

namespace engine {

GameObject::GameObject(Engine& engine, Scene& scene, std::string name)
    : engine_(engine), scene_(&scene), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    engine_.PropagateActive(*this, parent_ == nullptr || parent_->activeInHierarchy_);
}

void GameObject::SetParent(GameObject* parent) {
    if (parent == parent_ || parent == this) {
        return;
    }
    // Walks up from the new parent; meeting this object means the parent is one of its own
    // descendants.
    for (GameObject* p = parent; p != nullptr; p = p->parent_) {
        if (p == this) {
            return;  // would make a cycle
        }
    }
    if (parent_ != nullptr) {
        std::erase(parent_->children_, this);
    }
    parent_ = parent;
    if (parent != nullptr) {
        parent->children_.push_back(this);
        if (parent->scene_ != scene_) {
            // Ownership follows the root: move this object and its subtree to the parent's scene.
            std::vector<GameObject*> subtree{this};
            for (std::size_t i = 0; i < subtree.size(); ++i) {
                for (GameObject* child : subtree[i]->children_) {
                    subtree.push_back(child);
                }
            }
            for (GameObject* object : subtree) {
                parent->scene_->Adopt(object->scene_->Release(*object));
                object->scene_ = parent->scene_;
            }
        }
    }
    // The new parent may differ in state: an active object moved under an inactive one is switched
    // off here.
    engine_.PropagateActive(*this, parent_ == nullptr || parent_->activeInHierarchy_);
}

// Takes one name per level: "Panel/Title" finds the child Panel, then Title under it. The first
// match at a level is final, inactive objects count, and an empty path gives null.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty() && current != nullptr) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const GameObject* child : current->children_) {
            if (child->name_ == part) {
                next = child;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current == this ? nullptr : current);
}

bool GameObject::SendMessage(MessageId id, const Payload& payload) {
    if (!activeInHierarchy_ || destroyPending_) {
        return false;
    }
    bool received = false;
    // Handlers may add components; index so that growth is safe and newcomers are skipped.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component& component = *components_[i];
        if (!component.destroyPending_ && component.Receive(id, payload)) {
            received = true;
        }
    }
    return received;
}

// Called when a component is attached, marked for destruction or removed, so a route cached under
// the old version no longer matches.
void GameObject::BumpHandlersVersion() {
    ++handlersVersion_;
    for (const auto& component : components_) {
        component->SetRouteVersion(handlersVersion_);
    }
}

void GameObject::Attach(std::shared_ptr<Component> component) {
    Component& added = *component;
    // Set before the engine is told, because an open AwakeBatch stores the component's handle.
    added.self_ = component;
    added.SetObjectReceives(activeInHierarchy_ && !destroyPending_);
    components_.push_back(std::move(component));
    BumpHandlersVersion();
    engine_.OnComponentAttached(added);
}

}  // namespace engine
