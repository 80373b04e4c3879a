// An event whose receivers the scene's builder connects (a button's action, a panel's "done"):
// a list of callbacks raised in the order they were added.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class SceneEvent {
  public:
    void AddListener(std::function<void(Args...)> listener) {
        listeners_.push_back(std::move(listener));
    }
    void RemoveAllListeners() { listeners_.clear(); }
    [[nodiscard]] bool HasListeners() const { return !listeners_.empty(); }

    void Invoke(Args... args) const {
        // A copy: a receiver may connect or clear receivers while the event is raised.
        const auto listeners = listeners_;
        for (const auto& listener : listeners) {
            listener(args...);
        }
    }

  private:
    std::vector<std::function<void(Args...)>> listeners_;
};

}  // namespace engine
