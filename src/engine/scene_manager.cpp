/*
 * Keeps scene builders by name and replaces the active scene with a newly built one. A load
 * request only fills a single pending slot with a due frame; ProcessPending empties it once that
 * frame comes and calls Build, while LoadSceneNow goes to Build directly. The persistent scene
 * stays outside all of this until UnloadAll.
 */
#include "engine/scene_manager.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

SceneManager::SceneManager(Engine& engine)
    : engine_(engine),
      persistent_(std::make_unique<Scene>(engine, "DontDestroyOnLoad")),
      active_(std::make_unique<Scene>(engine, "")) {}

SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, SceneBuilder builder) {
    builders_.insert_or_assign(std::move(name), std::move(builder));
}

bool SceneManager::IsRegistered(std::string_view name) const {
    return builders_.find(name) != builders_.end();
}

bool SceneManager::LoadScene(std::string_view name) {
    if (!IsRegistered(name)) {
        log::Error("Scene \"" + std::string(name) + "\" is not registered; load ignored");
        return false;
    }
    // There is one slot, so a later request replaces an earlier one that has not been built yet.
    pending_ = PendingLoad{std::string(name), CurrentFrame(), nullptr};
    return true;
}

std::shared_ptr<const AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    if (!IsRegistered(name)) {
        log::Error("Scene \"" + std::string(name) + "\" is not registered; load ignored");
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    operation->sceneName = std::string(name);
    pending_ = PendingLoad{std::string(name), CurrentFrame() + 1, operation};
    return operation;
}

bool SceneManager::LoadSceneNow(std::string_view name) {
    if (!IsRegistered(name)) {
        log::Error("Scene \"" + std::string(name) + "\" is not registered; load ignored");
        return false;
    }
    // Drops a queued load, which would otherwise replace this scene at a later frame's end.
    pending_.reset();
    Build(std::string(name));
    return true;
}

std::uint64_t SceneManager::CurrentFrame() const {
    // With frameCount 10, a request inside the frame belongs to frame 10 and one made between
    // frames to 11; LoadSceneAsync adds one more.
    return engine_.clock().frameCount() + (engine_.inFrame() ? 0 : 1);
}

void SceneManager::OnSceneLoaded(std::function<void(Scene&)> listener) {
    loadedListeners_.push_back(std::move(listener));
}

void SceneManager::ProcessPending(std::uint64_t frame) {
    if (!pending_ || frame < pending_->dueFrame) {
        if (pending_ && pending_->operation) {
            pending_->operation->progress = 0.5f;
        }
        return;
    }
    PendingLoad load = std::move(*pending_);
    // Emptied before Build, so a load requested by the builder or a listener stays queued instead
    // of being wiped afterwards.
    pending_.reset();
    Build(load.name);
    if (load.operation) {
        load.operation->progress = 1.0f;
        load.operation->isDone = true;
    }
}

void SceneManager::Build(const std::string& name) {
    // Copy: a builder may register scenes, which must not pull the function from under us.
    const SceneBuilder builder = builders_.at(name);
    // The roots are gathered first so that nothing is destroyed while the object list is being
    // walked.
    std::vector<GameObject*> old;
    for (const auto& object : active_->objects()) {
        if (object->parent() == nullptr) {
            old.push_back(object.get());
        }
    }
    for (GameObject* root : old) {
        engine_.DestroyNow(*root);
    }
    // The old objects are destroyed before this line, while `active_` still refers to the scene
    // they belong to.
    active_ = std::make_unique<Scene>(engine_, name);
    {
        // The inner scope ends the batch once the builder returns, before the listeners see the
        // scene.
        auto batch = engine_.DeferAwake();
        builder(*active_);
    }
    log::Info("Scene \"" + name + "\" loaded");
    for (auto& listener : loadedListeners_) {
        listener(*active_);
    }
}

// Clears the active scene before the persistent one; both Scene objects remain, so active() and
// persistent() still work.
void SceneManager::UnloadAll() {
    for (Scene* scene : {active_.get(), persistent_.get()}) {
        std::vector<GameObject*> roots;
        for (const auto& object : scene->objects()) {
            if (object->parent() == nullptr) {
                roots.push_back(object.get());
            }
        }
        for (GameObject* root : roots) {
            engine_.DestroyNow(*root);
        }
    }
}

}  // namespace engine
