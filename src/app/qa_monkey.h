// A QA aid for soak runs: random input, as a restless child gives it. Taps anywhere (some
// held, some dragged), arrow keys, and now and then a move to another scene; before them, an
// opening played once in order, so that what a first visit starts and keeps (a scene's
// pictures, the collection's downloads and the host's workers) is there before a soak measures.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/frame_input.h"

namespace engine {
class Engine;
}

namespace pelko {

class QaMonkey {
  public:
    // `scenes`: those it moves among. `opening`: its first steps, in order: a step that names a
    // scene loads it, any other is an element's path (as the tour names them) tapped once it is
    // on the screen; each is followed by a few seconds without input.
    QaMonkey(std::uint64_t seed, std::vector<std::string> scenes,
             std::vector<std::string> opening = {});

    // Adds this frame's events to `input` (its screen size already set) and may start loading
    // another scene. `seconds` is the frame's length.
    void Play(engine::FrameInput& input, engine::Engine& engine, float seconds);

  private:
    // This frame's part of the opening; false once it is over.
    bool PlayOpening(engine::FrameInput& input, engine::Engine& engine, float seconds);

    std::mt19937_64 random_;
    std::vector<std::string> scenes_;
    std::vector<std::string> opening_;
    std::size_t openingStep_ = 0;
    bool stepActed_ = false;
    float stepSeconds_ = 0.0f;
    float untilSceneChange_ = 0.0f;
    // The finger held down, and for how long still.
    bool touching_ = false;
    float holdLeft_ = 0.0f;
    glm::vec2 position_{0.0f};
    glm::vec2 drift_{0.0f};
};

}  // namespace pelko
