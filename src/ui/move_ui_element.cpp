/*
 * Move only prepares a slide; Update then derives the position from the time elapsed since it
 * began and finishes on the exact end point. The initial point is recorded by whichever of Start,
 * Move or the two jump methods runs first, before the element is displaced. isStartPosition gives
 * the next Move its direction and changes only on an arrival or a jump.
 */
#include "ui/move_ui_element.h"

#include <cmath>

#include "core/event_manager.h"
#include "engine/engine.h"
#include "engine/ui/rect_transform.h"

namespace pelko {
namespace {
constexpr float kPi = 3.1415927f;
}

engine::ui::RectTransform* MoveUIelement::Rect() {
    if (myTransform == nullptr) {
        myTransform = gameObject().GetComponent<engine::ui::RectTransform>();
    }
    return myTransform;
}

// Later calls change nothing, or a displaced position would become the rest point. Without a
// RectTransform the flag stays clear, so the next call tries again.
void MoveUIelement::RecordInitialPoint() {
    if (puntoInicialIsSetted) {
        return;
    }
    if (auto* rect = Rect()) {
        puntoInicial = rect->anchoredPosition;
        puntoInicialIsSetted = true;
    }
}

void MoveUIelement::Place(glm::vec2 position) {
    currentPosition = position;
    if (auto* rect = Rect()) {
        rect->anchoredPosition = position;
    }
}

void MoveUIelement::Start() {
    myTransform = gameObject().GetComponent<engine::ui::RectTransform>();
    // Computed once, so tiempoDeTransicion has to be set before Start for the curve to match the
    // duration.
    piPartidoTiempo = kPi / tiempoDeTransicion;
    RecordInitialPoint();
}

void MoveUIelement::Move() {
    if (isMoving) {
        return;
    }
    RecordInitialPoint();
    if (isStartPosition) {
        punto1 = puntoInicial;
        punto2 = puntoFinal;
    } else {
        punto1 = puntoFinal;
        punto2 = puntoInicial;
    }
    modulo = punto2 - punto1;
    tiempoInicial = time().time();
    tiempoPasado = 0.0f;
    isMoving = true;
}

void MoveUIelement::Update() {
    if (!isMoving) {
        return;
    }
    tiempoPasado = time().time() - tiempoInicial;
    if (tiempoPasado < tiempoDeTransicion) {
        // For a slide from 0 to 100, a quarter of the time gives (100 - 70.7) / 2, about 14.6, and
        // half the time gives 50.
        Place(punto1 + (modulo - std::cos(tiempoPasado * piPartidoTiempo) * modulo) * 0.5f);
        return;
    }
    Place(punto2);
    isMoving = false;
    // Both checks run when the two points coincide; the element then ends at its start.
    if (punto2 == puntoFinal) {
        if (initEvent != Evento::NULL_) {
            EventManager::Manager().Send(initEvent);
        }
        if (disappearOnFinal) {
            gameObject().SetActive(false);
        }
        isStartPosition = false;
    }
    if (punto2 == puntoInicial) {
        if (finalEvent != Evento::NULL_) {
            EventManager::Manager().Send(finalEvent);
        }
        if (disappearOnInit) {
            gameObject().SetActive(false);
        }
        isStartPosition = true;
    }
}

void MoveUIelement::SetOnFinalPoint() {
    // Must come before Place, which overwrites the position that a later Move returns to.
    RecordInitialPoint();
    Place(puntoFinal);
    isStartPosition = false;
}

void MoveUIelement::SetOnInitialPoint() {
    RecordInitialPoint();
    Place(puntoInicial);
    isStartPosition = true;
}

void MoveUIelement::ChangeInitialPoint() {
    if (auto* rect = Rect()) {
        puntoInicial = rect->anchoredPosition;
        puntoInicialIsSetted = true;
    }
}

}  // namespace pelko
