#include "scenes/music/dance_motion.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/animator.h"
#include "engine/frame_clock.h"
#include "engine/game_object.h"

namespace pelko {
namespace {

constexpr float kPi = 3.14159265f;
// The same shoulders and hang as the figure's own motion uses.
constexpr glm::vec3 kLeftShoulder{-0.62f, 0.6f, 0.0f};
constexpr glm::vec3 kRightShoulder{0.62f, 0.6f, 0.0f};
constexpr float kArmHang = 0.35f;
// Seconds to ease fully into, or out of, the dance.
constexpr float kEase = 0.35f;

void Swing(engine::GameObject* arm, glm::vec3 shoulder, float angle) {
    if (arm == nullptr) {
        return;
    }
    const glm::quat rotation = glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f));
    arm->transform().localRotation = rotation;
    arm->transform().localPosition = shoulder + rotation * glm::vec3(0.0f, -kArmHang, 0.0f);
}

}  // namespace

void DanceMotion::LateUpdate() {
    if (animator == nullptr) {
        return;
    }
    const bool dancing = animator->CurrentStateName(0) == "Vals";
    const float dt = time().deltaTime();
    amount_ = std::clamp(amount_ + (dancing ? dt : -dt) / kEase, 0.0f, 1.0f);
    if (dancing) {
        bars_ = animator->NormalizedTime(0);
    }
    engine::Transform& root = gameObject().transform();
    if (amount_ <= 0.0f) {
        root.localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    const float beat = bars_ - std::floor(bars_);  // 0..1 through the bar
    const bool evenBar = static_cast<int>(std::floor(bars_)) % 2 == 0;
    const float side = evenBar ? 1.0f : -1.0f;
    // Down on one, up on two and three: a soft dip, then a lift.
    const float dip = beat < 1.0f / 3.0f ? -std::sin(beat * 3.0f * kPi) : 0.0f;
    const float lift = beat >= 1.0f / 3.0f ? std::sin((beat - 1.0f / 3.0f) * 1.5f * kPi) : 0.0f;
    // A sway across two bars, one side and back.
    const float sway = std::sin((bars_ * 0.5f) * 2.0f * kPi);
    root.localPosition += glm::vec3(0.28f * sway, 0.09f * dip + 0.12f * lift, 0.0f) * amount_;
    root.localRotation = glm::angleAxis(0.35f * sway * amount_, glm::vec3(0.0f, 1.0f, 0.0f)) *
                         glm::angleAxis(-0.08f * sway * amount_, glm::vec3(0.0f, 0.0f, 1.0f));
    // One arm up in each bar, the other held out, as in a turn with a partner.
    const float up = 1.7f + 0.35f * lift;
    const float out = 0.6f;
    Swing(leftArm, kLeftShoulder, -(evenBar ? up : out) * amount_);
    Swing(rightArm, kRightShoulder, (evenBar ? out : up) * amount_);
    if (head != nullptr) {
        head->transform().localRotation =
            head->transform().localRotation *
            glm::angleAxis(0.12f * side * lift * amount_, glm::vec3(0.0f, 0.0f, 1.0f));
    }
}

}  // namespace pelko
