// The app's elements found by name on the screen, for the QA aids that touch them as a child
// would (the tour, the monkey's opening).
#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace pelko {

// The active object at `path`: an object's name, then child names with '/'.
[[nodiscard]] engine::GameObject* FindPath(engine::Engine& engine, const std::string& path);

// The element's centre when it is on the screen (panels wait off screen until they slide in).
[[nodiscard]] std::optional<glm::vec2> CentreOnScreen(engine::Engine& engine,
                                                      engine::GameObject* object);

}  // namespace pelko
