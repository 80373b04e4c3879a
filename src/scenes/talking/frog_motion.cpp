#include "scenes/talking/frog_motion.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/game_object.h"

namespace pelko {

void FrogMotion::Update() {
    if (animator == nullptr) {
        return;
    }
    const std::string& state = animator->CurrentStateName(0);
    const float phase = std::min(animator->NormalizedTime(0), 1.0f);
    float hop = 0.0f;
    if (state == "Wave") {
        hop = 0.25f * std::fabs(std::sin(phase * 2.0f * 3.14159265f));
    } else if (state == "Jump") {
        hop = 0.6f * std::sin(phase * 3.14159265f);
    }
    auto& position = transform().localPosition;
    position.y = groundY + hop;
}

}  // namespace pelko
