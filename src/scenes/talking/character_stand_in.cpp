#include "scenes/talking/character_stand_in.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/animator.h"
#include "engine/frame_clock.h"
#include "engine/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"

namespace pelko {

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
    head->transform().localPosition = {0.0f, 1.05f + bob, 0.0f};
    head->transform().localRotation = glm::angleAxis(tilt, glm::vec3(0.0f, 0.0f, 1.0f));
    if (headRenderer != nullptr) {
        headRenderer->material.color = colour;
    }
    if (caption != nullptr) {
        caption->text = text;
    }
}

}  // namespace pelko
