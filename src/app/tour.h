// A scripted walk through the whole app for QA: it answers the first-run questions, opens the
// main scene, the selector, each activity and back, the collection and a photo, by touches on
// the elements a child would touch, and asks for a screenshot at each step. Full-screen ads
// are closed as a child would close them. A step that does not happen in time ends the tour
// as failed.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/frame_input.h"

namespace engine {
class Engine;
}

namespace pelko {

class Tour {
  public:
    Tour();

    // This frame's touches and keys, added to `input`; false once the tour has ended.
    bool Feed(engine::Engine& engine, engine::FrameInput& input);
    // The picture to take of the frame just drawn (a file name without folder), if any.
    [[nodiscard]] std::optional<std::string> TakeShot();

    [[nodiscard]] bool failed() const { return failed_; }
    [[nodiscard]] bool finished() const { return step_ >= steps_.size(); }
    // One line per step: what it did, at which frame, or why it failed.
    [[nodiscard]] const std::vector<std::string>& journal() const { return journal_; }

  private:
    using Condition = std::function<bool(engine::Engine&)>;
    using Action = std::function<void(engine::Engine&, engine::FrameInput&)>;
    struct Step {
        Step(std::string stepName, Condition when, int settle, std::string shotName, Action action)
            : name(std::move(stepName)),
              ready(std::move(when)),
              settleFrames(settle),
              shot(std::move(shotName)),
              act(std::move(action)) {}

        std::string name;
        // Met when the step may act; checked every frame until `timeoutFrames`.
        std::function<bool(engine::Engine&)> ready;
        // Frames to let the screen settle once ready, before the shot and the action.
        int settleFrames = 0;
        std::string shot;
        // Adds the step's touch or key; nothing for a step that only looks.
        std::function<void(engine::Engine&, engine::FrameInput&)> act;
        int timeoutFrames = 60 * 30;
        // Done every `retryEvery` frames while the step waits (a back key until the scene
        // changes).
        std::function<void(engine::Engine&, engine::FrameInput&)> retry;
        int retryEvery = 90;
    };

    void Build();
    void Advance(std::string line);
    // A tap on the element at `path` (an object's name, then child names with '/').
    static bool TapOn(engine::Engine& engine, const std::string& path, engine::FrameInput& input);
    void CloseAds(engine::Engine& engine, engine::FrameInput& input);

    std::vector<Step> steps_;
    std::size_t step_ = 0;
    int frame_ = 0;
    int waited_ = 0;
    int settled_ = -1;
    int shotCount_ = 0;
    std::optional<std::string> pendingShot_;
    // A tap's finger lifts on the frame after it went down.
    std::optional<engine::PointerEvent> pendingLift_;
    bool pendingKeyUp_ = false;
    int adCloseCooldown_ = 0;
    bool failed_ = false;
    std::vector<std::string> journal_;
};

}  // namespace pelko
