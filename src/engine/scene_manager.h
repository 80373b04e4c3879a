// Scenes registered by name and the loading of one to replace the current scene: at once
// (at the end of the current frame) or in the background (at the end of the next frame,
// reported through an operation's isDone). Objects kept with DontDestroyOnLoad live in a
// persistent scene that loading never touches.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene.h"

namespace engine {

class Engine;

struct AsyncOperation {
    std::string sceneName;
    bool isDone = false;
    float progress = 0.0f;
};

class SceneManager {
  public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void Register(std::string name, SceneBuilder builder);
    [[nodiscard]] bool IsRegistered(std::string_view name) const;

    // Both return false / nullptr, with a log line, for a name that is not registered.
    bool LoadScene(std::string_view name);
    std::shared_ptr<const AsyncOperation> LoadSceneAsync(std::string_view name);
    // Builds the scene right away; for the first scene, before any frame has run.
    bool LoadSceneNow(std::string_view name);

    [[nodiscard]] Scene& active() { return *active_; }
    [[nodiscard]] Scene& persistent() { return *persistent_; }
    [[nodiscard]] const std::string& activeName() const { return active_->name(); }
    [[nodiscard]] bool loadPending() const { return pending_.has_value(); }

    // Called after every scene is built, with the new scene.
    void OnSceneLoaded(std::function<void(Scene&)> listener);

    // The engine calls this at the end of each frame.
    void ProcessPending(std::uint64_t frame);
    // Destroys every object of every scene; the engine calls it on shutdown.
    void UnloadAll();

  private:
    struct PendingLoad {
        std::string name;
        std::uint64_t dueFrame = 0;
        std::shared_ptr<AsyncOperation> operation;
    };

    void Build(const std::string& name);
    // The frame a request made now belongs to.
    [[nodiscard]] std::uint64_t CurrentFrame() const;

    Engine& engine_;
    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::optional<PendingLoad> pending_;
    std::vector<std::function<void(Scene&)>> loadedListeners_;
};

}  // namespace engine
