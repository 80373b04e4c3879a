// Work that other threads (audio, microphone, ad SDK callbacks, timers) want done on the
// main loop. Posting is thread-safe; the engine drains the queue at the start of each frame.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainLoopQueue {
  public:
    void Post(std::function<void()> work);
    // Runs everything posted before the call, in posting order. Work posted while draining
    // runs on the next drain, so a job that re-posts itself cannot stall a frame.
    void Drain();
    [[nodiscard]] bool Empty() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace engine
