/*
 * Drives objects and components through their lifecycle, one Step per frame. Attaching, activating
 * or closing an AwakeBatch leads to Wake and Enable, while deactivation and destruction lead to
 * Disable. The per-frame hooks walk components_ by index, so destruction leaves a null slot there
 * and CompactComponents drops it after the walks. Destroy just marks and queues; SweepDestroyed
 * does the real work once the hooks of the frame have run. The flags awoken_, live_, started_ and
 * destroyPending_ keep a hook from running twice when another hook re-enters the engine.
 */
#include "engine/engine.h"

#include <algorithm>
#include <cassert>

#include "engine/log.h"

namespace engine {

Engine::Engine(std::optional<std::uint64_t> seed) : random_(seed.value_or(Random::FreshSeed())) {
    log::Info("Random seed: " + std::to_string(random_.seed()));
}

// Unloading happens in the body, while the clock, tasks and mixer that scene code may still call
// exist.
Engine::~Engine() {
    shuttingDown_ = true;
    scenes_.UnloadAll();
}

Engine::AwakeBatch::AwakeBatch(Engine& engine) : engine_(engine) {
    ++engine_.awakeBatchDepth_;
}

// Inner batches just lower the depth; the outermost one wakes what was queued. Depth is already 0
// in the loop, so a batch opened and closed inside an Awake drains the same list. With A and B
// queued and A's Awake doing that, the inner close skips A, wakes B and clears the list, and this
// loop then stops at i = 1.
Engine::AwakeBatch::~AwakeBatch() {
    if (--engine_.awakeBatchDepth_ > 0) {
        return;
    }
    // Components woken here may add more; those wake in this loop too, in order.
    for (std::size_t i = 0; i < engine_.awaitingAwake_.size(); ++i) {
        Component* component = engine_.awaitingAwake_[i].Get();
        // A component whose object was deactivated meanwhile is passed over here and wakes in
        // PropagateActive on activation.
        if (component != nullptr && !component->awoken_ && !component->destroyPending_ &&
            component->gameObject_->activeInHierarchy_) {
            engine_.Wake(*component);
        }
    }
    engine_.awaitingAwake_.clear();
}

void Engine::Step(const FrameInput& frame) {
    inFrame_ = true;
    StepFrame(frame);
    inFrame_ = false;
}

void Engine::StepFrame(const FrameInput& frame) {
    if (frame.pause.has_value() && *frame.pause != paused_) {
        paused_ = *frame.pause;
        DeliverPause(paused_);
    }
    mainLoop_.Drain();
    for (const auto& hook : frameStartHooks_) {
        hook();
    }
    // Posted work and hooks have run even though the app is paused and may have destroyed objects
    // or asked for a scene, so both are settled before leaving. The clock stays put, and null
    // slots wait for the next unpaused frame.
    if (paused_) {
        SweepDestroyed();
        scenes_.ProcessPending(clock_.frameCount());
        return;
    }

    clock_.Advance(frame.deltaTime);
    input_.BeginFrame(frame);
    overlay_.clear();

    // The count is fixed for all three passes: a component attached during them is appended past
    // it and gets its Start next frame.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = components_[i];
        if (component != nullptr && component->awoken_ && !component->started_ &&
            component->isActiveAndEnabled()) {
            // Set before the call, so Start runs once even if the component is later disabled and
            // enabled again.
            component->started_ = true;
            component->Start();
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = components_[i];
        if (component != nullptr && component->started_ && component->isActiveAndEnabled()) {
            component->Update();
        }
    }
    tasks_.RunFrame();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = components_[i];
        if (component != nullptr && component->started_ && component->isActiveAndEnabled()) {
            component->LateUpdate();
        }
    }

    SweepDestroyed();
    scenes_.ProcessPending(clock_.frameCount());
    // Comes last because both the sweep and a scene change can leave null slots.
    CompactComponents();
}

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    return scenes_.active().CreateObject(std::move(name), parent);
}

// The list doubles as a work queue, growing while the index walks it, so the whole subtree is
// marked at once and stops receiving messages. Just the top object is queued, since DestroyNow
// descends to the children itself.
void Engine::Destroy(GameObject& object) {
    if (object.destroyPending_) {
        return;
    }
    std::vector<GameObject*> subtree{&object};
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        subtree[i]->destroyPending_ = true;
        for (const auto& component : subtree[i]->components_) {
            component->SetObjectReceives(false);
        }
        for (GameObject* child : subtree[i]->children_) {
            subtree.push_back(child);
        }
    }
    destroyQueue_.push_back(&object);
}

void Engine::Destroy(Component& component) {
    if (component.destroyPending_) {
        return;
    }
    component.destroyPending_ = true;
    // The new version makes cached message routes to this object stale before the component is
    // gone.
    component.gameObject_->BumpHandlersVersion();
    componentDestroyQueue_.push_back(&component);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent_ != nullptr) {
        root = root->parent_;
    }
    Scene& persistent = scenes_.persistent();
    if (root->scene_ == &persistent) {
        return;
    }
    std::vector<GameObject*> subtree{root};
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        for (GameObject* child : subtree[i]->children_) {
            subtree.push_back(child);
        }
    }
    for (GameObject* moved : subtree) {
        // Release must go through the old scene, so scene_ changes after the handover. Ownership
        // passes straight from one scene to the other and the object stays alive.
        persistent.Adopt(moved->scene_->Release(*moved));
        moved->scene_ = &persistent;
    }
}

GameObject* Engine::Find(std::string_view name) const {
    auto* self = const_cast<Engine*>(this);
    for (Scene* scene : {&self->scenes_.persistent(), &self->scenes_.active()}) {
        for (const auto& object : scene->objects()) {
            if (object->name() == name && object->activeInHierarchy_ && !object->destroyPending_) {
                return object.get();
            }
        }
    }
    return nullptr;
}

std::size_t Engine::componentCount() const {
    // Destroyed components keep a null slot until compaction: 5 slots with 2 destroyed count as 3.
    return components_.size() - destroyedSlots_;
}

void Engine::OnComponentAttached(Component& component) {
    components_.push_back(&component);
    if (!component.gameObject_->activeInHierarchy_) {
        return;  // wakes when the object is first activated
    }
    if (awakeBatchDepth_ > 0) {
        awaitingAwake_.push_back(component.handle());
        return;
    }
    Wake(component);
}

void Engine::Wake(Component& component) {
    // Set first, so an Awake that toggles its own object cannot be woken again. The conditions
    // below are read after Awake because it may have disabled, destroyed or deactivated the
    // component.
    component.awoken_ = true;
    component.Awake();
    if (component.enabled_ && !component.destroyPending_ &&
        component.gameObject_->activeInHierarchy_) {
        Enable(component);
    }
}

void Engine::Enable(Component& component) {
    if (component.live_) {
        return;
    }
    // Changed before the hook, as in Disable, so a nested call returns early and OnEnable and
    // OnDisable alternate.
    component.live_ = true;
    component.OnEnable();
}

void Engine::Disable(Component& component) {
    if (!component.live_) {
        return;
    }
    component.live_ = false;
    component.OnDisable();
}

void Engine::PropagateActive(GameObject& object, bool parentActive) {
    const bool active = parentActive && object.activeSelf_;
    if (active != object.activeInHierarchy_) {
        object.activeInHierarchy_ = active;
        // Message state is updated on the whole object before the first hook, so a message sent
        // from a hook sees one consistent answer.
        for (const auto& component : object.components_) {
            component->SetObjectReceives(active && !object.destroyPending_);
        }
        // Components added by these hooks lie beyond the count; OnComponentAttached has already
        // handled them, because activeInHierarchy_ was updated first.
        const std::size_t count = object.components_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component& component = *object.components_[i];
            if (component.destroyPending_) {
                continue;
            }
            if (active) {
                if (!component.awoken_) {
                    if (awakeBatchDepth_ > 0) {
                        awaitingAwake_.push_back(component.handle());
                    } else {
                        Wake(component);
                    }
                } else if (component.enabled_) {
                    Enable(component);
                }
            } else {
                Disable(component);
                // A deactivated object's tasks end, as they would on destruction.
                tasks_.StopAll(&component);
            }
        }
    }
    // Children are visited even when this object did not change: a reparented child may.
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        PropagateActive(*object.children_[i], object.activeInHierarchy_);
    }
}

void Engine::SweepDestroyed() {
    // OnDestroy may destroy more; keep sweeping until nothing is left.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // Swapping the queue out lets hooks append new requests without disturbing this loop; the
        // outer loop picks those up.
        std::vector<Component*> components;
        components.swap(componentDestroyQueue_);
        for (Component* component : components) {
            DestroyComponentNow(*component);
        }
        std::vector<GameObject*> objects;
        objects.swap(destroyQueue_);
        for (GameObject* object : objects) {
            DestroyNow(*object);
        }
    }
}

void Engine::DestroyComponentNow(Component& component) {
    GameObject& owner = *component.gameObject_;
    component.destroyPending_ = true;
    Disable(component);
    // A component that was never woken gets no OnDestroy. Tasks are stopped after the hook, so
    // those it starts end too.
    if (component.awoken_) {
        component.OnDestroy();
    }
    tasks_.StopAll(&component);
    tasks_.CancelInvokes(&component);
    auto slot = std::find(components_.begin(), components_.end(), &component);
    if (slot != components_.end()) {
        *slot = nullptr;
        ++destroyedSlots_;
    }
    // The component may be dying with its object while its own request is still queued; that
    // pointer would dangle.
    std::erase(componentDestroyQueue_, &component);
    auto owned = std::find_if(owner.components_.begin(), owner.components_.end(),
                              [&](const auto& c) { return c.get() == &component; });
    if (owned != owner.components_.end()) {
        // Holding the pointer delays the destructor until the owner's list and version are up to
        // date.
        std::shared_ptr<Component> doomed = std::move(*owned);
        owner.components_.erase(owned);
        owner.BumpHandlersVersion();
    }
}

void Engine::DestroyNow(GameObject& object) {
    // Children first, so a parent's OnDestroy still finds its own components.
    while (!object.children_.empty()) {
        DestroyNow(*object.children_.back());
    }
    object.destroyPending_ = true;
    while (!object.components_.empty()) {
        DestroyComponentNow(*object.components_.back());
    }
    std::erase(destroyQueue_, &object);
    RemoveFromHierarchy(object);
    // The scene gives up ownership here, so the object may be gone once this returns.
    std::shared_ptr<GameObject> doomed = object.scene_->Release(object);
}

void Engine::RemoveFromHierarchy(GameObject& object) {
    if (object.parent_ != nullptr) {
        std::erase(object.parent_->children_, &object);
        object.parent_ = nullptr;
    }
}

void Engine::DeliverPause(bool paused) {
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = components_[i];
        // enabled_ is not tested, so disabled components on active objects are told too.
        if (component != nullptr && component->awoken_ && !component->destroyPending_ &&
            component->gameObject_->activeInHierarchy_) {
            component->OnApplicationPause(paused);
        }
    }
}

void Engine::CompactComponents() {
    if (destroyedSlots_ == 0) {
        return;
    }
    std::erase(components_, nullptr);
    destroyedSlots_ = 0;
}

}  // namespace engine
