// A loaded scene: the objects it owns, in creation order. Built by its registered builder.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class GameObject;

class Scene {
  public:
    Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] Engine& engine() const { return engine_; }

    // A new object at the root of this scene, or under `parent` (in the parent's scene).
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);

    // The first object, in creation order, with this name (active or not).
    [[nodiscard]] GameObject* Find(std::string_view name) const;
    [[nodiscard]] std::span<const std::shared_ptr<GameObject>> objects() const { return objects_; }

  private:
    friend class Engine;
    friend class GameObject;

    std::shared_ptr<GameObject> Release(GameObject& object);
    void Adopt(std::shared_ptr<GameObject> object);

    Engine& engine_;
    std::string name_;
    std::vector<std::shared_ptr<GameObject>> objects_;
};

using SceneBuilder = std::function<void(Scene&)>;

}  // namespace engine
