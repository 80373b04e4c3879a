/*
 * Runs the blink timer each frame, then takes one of two paths: a modelled frog gets the blink as
 * a pose weight and nothing else, while the sphere frog hops by its state's progress.
 */
#include "scenes/talking/frog_motion.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/frame_clock.h"
#include "engine/game_object.h"
#include "engine/model/model_instance.h"

namespace pelko {

void FrogMotion::Update() {
    // A slow blink of 0.2 s every 2.9 to 4.5 s, out of step with Pelko's.
    const float t = time().time();
    const float since = t - nextBlinkAt_;
    // Falls from 1 to 0 in the first 0.1 s and rises again in the next.
    eyeOpenness_ = since < 0.0f ? 1.0f : std::min(std::fabs(since - 0.1f) / 0.1f, 1.0f);
    if (since >= 0.2f) {
        // The remainder runs 0, 2, 4, 1, 3, giving waits of 2.9, 3.7, 4.5, 3.3 and 4.1 s: varied,
        // yet repeatable.
        nextBlinkAt_ = t + 2.9f + 0.4f * static_cast<float>((blinks_++ * 7u) % 5u);
    }
    if (model != nullptr) {
        model->SetLayerWeight("Pose_EyesClosed", 1.0f - eyeOpenness_);
        return;
    }
    if (animator == nullptr) {
        return;
    }
    const std::string& state = animator->CurrentStateName(0);
    const float phase = std::min(animator->NormalizedTime(0), 1.0f);
    float hop = 0.0f;
    if (state == "Wave") {
        hop = 0.1f * std::fabs(std::sin(phase * 2.0f * 3.14159265f));
    } else if (state == "Jump") {
        hop = 0.25f * std::sin(phase * 3.14159265f);
    }
    auto& position = transform().localPosition;
    position.y = groundY + hop;
}

}  // namespace pelko
