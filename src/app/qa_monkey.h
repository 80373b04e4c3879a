// A QA aid for soak runs: random input, as a restless child gives it. Taps anywhere (some
// held, some dragged), arrow keys, and now and then a move to another scene.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/frame_input.h"
#include "engine/scene_manager.h"

namespace pelko {

class QaMonkey {
  public:
    QaMonkey(std::uint64_t seed, std::vector<std::string> scenes);

    // Adds this frame's random events to `input` (its screen size already set) and may start
    // loading another scene. `seconds` is the frame's length.
    void Play(engine::FrameInput& input, engine::SceneManager& scenes, float seconds);

  private:
    std::mt19937_64 random_;
    std::vector<std::string> scenes_;
    float untilSceneChange_ = 0.0f;
    // The finger held down, and for how long still.
    bool touching_ = false;
    float holdLeft_ = 0.0f;
    glm::vec2 position_{0.0f};
    glm::vec2 drift_{0.0f};
};

}  // namespace pelko
