/*
 * Every frame, turns the name and progress of the animator's layer 0 state into a pose for a few
 * simple shapes. Update starts from resting values, lets the state replace some, then writes the
 * result to the transforms, the head's colour and the caption. No pose is carried over between
 * frames, so a state without a case here returns the figure to rest.
 */
#include "scenes/talking/character_stand_in.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/animator.h"
#include "engine/frame_clock.h"
#include "engine/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"

namespace pelko {

// The animator and the head are required; arms, renderer and caption may each be null and are then
// skipped.
void CharacterStandIn::Update() {
    if (animator == nullptr || head == nullptr) {
        return;
    }
    const std::string& state = animator->CurrentStateName(0);
    const float t = time().time();
    float tilt = 0.0f;
    float bob = 0.0f;
    engine::Color colour{0.98f, 0.80f, 0.55f, 1.0f};
    const char* text = "Say something! · ¡Di algo!";
    // "Listen_Stop" is left out so the figure already looks at rest while listening ends.
    if (state.starts_with("Listen") && state != "Listen_Stop") {
        tilt = 0.25f;  // leaning in to listen
        colour = {0.99f, 0.86f, 0.62f, 1.0f};
        text = "Listening… · Escuchando…";
    } else if (state == "Talking") {
        bob = 0.06f * std::sin(t * 18.0f);
        colour = {1.0f, 0.74f, 0.52f, 1.0f};
        text = "Talking! · ¡Hablando!";
    } else if (state == "Idle_clasic") {
        tilt = 0.08f * std::sin(t * 2.0f);
    }
    // The reactions: where in its motion the state is, 0 to 1.
    const float phase = std::min(animator->NormalizedTime(0), 1.0f);
    constexpr float kPi = 3.14159265f;
    // Rises from 0 to 1 at half way and falls back to 0, so a reaction starts and ends at rest.
    // The cap on phase keeps it there once the state has run past its end.
    const float arc = std::sin(phase * kPi);
    float spin = 0.0f, squash = 1.0f, jump = 0.0f, leftLift = 0.0f, rightLift = 0.0f;
    if (state == "Head_Spin")
        spin = phase * 2.0f * kPi;
    if (state == "Head_Nod")
        tilt = 0.3f * std::sin(phase * 2.0f * kPi);
    if (state == "Body_Squash")
        squash = 1.0f - 0.18f * arc;
    if (state == "Body_Wiggle")
        tilt = 0.2f * std::sin(phase * 6.0f * kPi);
    if (state.starts_with("LeftArm_"))
        leftLift = 2.2f * arc;
    if (state.starts_with("RightArm_"))
        rightLift = 2.2f * arc;
    if (state == "Legs_Jump")
        jump = 0.6f * arc;
    // The absolute value turns two full waves into four small hops.
    if (state == "Legs_Stomp")
        jump = 0.1f * std::fabs(std::sin(phase * 4.0f * kPi));
    if (state.starts_with("Head_") || state.starts_with("Body_") || state.starts_with("LeftArm_") ||
        state.starts_with("RightArm_") || state.starts_with("Legs_")) {
        text = "Hee hee! · ¡Ji, ji!";
    }
    if (state == "Laggard_Sleep" || state == "Sleep_Loop") {
        // Falling asleep eases the head to -0.35 and the loop holds it there, so the change of
        // state shows no jump.
        tilt = -0.35f * (state == "Sleep_Loop" ? 1.0f : phase);
        colour = {0.85f, 0.72f, 0.55f, 1.0f};
        text = "Zzz… · Zzz…";
    }
    if (state == "WakeUp" || state == "WakeUp_B") {
        leftLift = rightLift = 2.6f * arc;
        text = "Good morning! · ¡Buenos días!";
    }
    gameObject().transform().localPosition = {0.0f, jump, 0.0f};
    // Widening by one over the root keeps the volume: at the deepest squash, 0.82, both widths are
    // 1.104, and 1.104 * 1.104 * 0.82 is about 1.
    gameObject().transform().localScale = {1.0f / std::sqrt(squash), squash,
                                           1.0f / std::sqrt(squash)};
    head->transform().localPosition = {0.0f, 1.05f + bob, 0.0f};
    // The right-hand rotation applies first: the head tilts, then the tilted head spins about the
    // upright axis.
    head->transform().localRotation = glm::angleAxis(spin, glm::vec3(0.0f, 1.0f, 0.0f)) *
                                      glm::angleAxis(tilt, glm::vec3(0.0f, 0.0f, 1.0f));
    if (leftArm != nullptr) {
        leftArm->transform().localRotation = glm::angleAxis(-leftLift, glm::vec3(0.0f, 0.0f, 1.0f));
    }
    if (rightArm != nullptr) {
        rightArm->transform().localRotation =
            glm::angleAxis(rightLift, glm::vec3(0.0f, 0.0f, 1.0f));
    }
    if (headRenderer != nullptr) {
        headRenderer->material.color = colour;
    }
    if (caption != nullptr) {
        caption->text = text;
    }
}

}  // namespace pelko
