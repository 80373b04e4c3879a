/*
 * Slides one label between two slots along a cosine curve. Move stores the target and its
 * difference from initElement, Update applies the blend by elapsed time, and on arrival the target
 * becomes the new initElement before FinishMoveEvent is raised. SetInitValues must therefore give
 * the label's real slot before the first Move.
 */
#include "startup/age_gate/element_ui_age_rotation.h"

#include <cmath>

#include "engine/frame_clock.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace pelko::AgeGate {
namespace {

constexpr float kPi = 3.14159265f;

}  // namespace

void ElementUiAgeRotation::Awake() {
    if (myTransform == nullptr) {
        myTransform = gameObject().GetComponent<engine::ui::RectTransform>();
    }
    if (texto == nullptr) {
        texto = gameObject().GetComponent<engine::ui::Text>();
    }
}

void ElementUiAgeRotation::Start() {
    // Worked out once, so a change of tiempoDeTransicion after Start would leave the curve out of
    // step with the duration. At 0.2 s it is about 15.7, which takes the cosine through half a
    // period.
    piPartidoTiempo = kPi / tiempoDeTransicion;
}

// The position stays 0, because the label cannot tell its slot number; UiAgeRotation::Init fills
// it in.
ElementData ElementUiAgeRotation::Current() const {
    ElementData data;
    if (myTransform != nullptr) {
        data.positionVector = myTransform->anchoredPosition;
    }
    if (texto != nullptr) {
        data.alpha = texto->color.a;
    }
    data.scale = transform().localScale;
    return data;
}

void ElementUiAgeRotation::Move(const ElementData& data) {
    if (isMoving) {
        return;
    }
    finalElement = data;
    moduleElement.position = data.position - initElement.position;
    moduleElement.positionVector = data.positionVector - initElement.positionVector;
    moduleElement.alpha = data.alpha - initElement.alpha;
    moduleElement.scale = data.scale - initElement.scale;
    tiempoInicial = time().time();
    tiempoPasado = 0.0f;
    isMoving = true;
}

void ElementUiAgeRotation::Update() {
    if (!isMoving) {
        return;
    }
    tiempoPasado = time().time() - tiempoInicial;
    if (tiempoPasado < tiempoDeTransicion) {
        const float wave = std::cos(tiempoPasado * piPartidoTiempo);
        auto ease = [wave](auto initial, auto difference) {
            // The cosine falls from 1 to -1, so the share of the difference added goes from 0 to
            // 1, slow at both ends: at 0.1 s of 0.2 the cosine is 0 and the label is halfway.
            return initial + (difference - wave * difference) * 0.5f;
        };
        Apply(ease(initElement.positionVector, moduleElement.positionVector),
              ease(initElement.alpha, moduleElement.alpha),
              ease(initElement.scale, moduleElement.scale));
        return;
    }
    // Sets the exact target, since the last eased frame falls short of it.
    Apply(finalElement.positionVector, finalElement.alpha, finalElement.scale);
    // The state is settled before the event, so a listener may call Move at once and GetPosition
    // already gives the new slot.
    isMoving = false;
    initElement = finalElement;
    FinishMoveEvent.Invoke();
}

void ElementUiAgeRotation::Apply(glm::vec2 position, float alpha, glm::vec3 scale) {
    if (myTransform != nullptr) {
        myTransform->anchoredPosition = position;
    }
    if (texto != nullptr) {
        texto->color.a = alpha;
    }
    transform().localScale = scale;
}

}  // namespace pelko::AgeGate
