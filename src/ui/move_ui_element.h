// Slides an interface element between its initial (rest) point and `puntoFinal` with a cosine
// ease that starts and ends at rest, and raises a bus event when it arrives at either end.
// Positions are the element's anchored position, in canvas units.
#pragma once

#include <glm/vec2.hpp>

#include "core/evento.h"
#include "engine/component.h"

namespace engine::ui {
class RectTransform;
}

namespace pelko {

class MoveUIelement : public engine::Component {
  public:
    glm::vec2 puntoFinal{0.0f};
    bool disappearOnInit = false;
    bool disappearOnFinal = false;
    // Sent on arriving at puntoFinal.
    Evento initEvent = Evento::NULL_;
    // Sent on arriving back at the initial point.
    Evento finalEvent = Evento::NULL_;
    float tiempoDeTransicion = 0.5f;

    glm::vec2 punto1{0.0f};
    glm::vec2 punto2{0.0f};
    glm::vec2 modulo{0.0f};
    glm::vec2 currentPosition{0.0f};
    float piPartidoTiempo = 0.0f;
    float tiempoInicial = 0.0f;
    float tiempoPasado = 0.0f;
    bool isMoving = false;
    glm::vec2 puntoInicial{0.0f};
    bool puntoInicialIsSetted = false;
    engine::ui::RectTransform* myTransform = nullptr;
    bool isStartPosition = true;

    // Heads for the other resting point; ignored while a slide is in progress. Does not
    // activate a deactivated element.
    void Move();
    // Jumps to a resting point at once; no event is sent.
    void SetOnFinalPoint();
    void SetOnInitialPoint();
    // The current anchored position becomes the initial point.
    void ChangeInitialPoint();
    [[nodiscard]] bool IsStartPosition() const { return isStartPosition; }

  protected:
    void Start() override;
    void Update() override;

  private:
    engine::ui::RectTransform* Rect();
    void RecordInitialPoint();
    void Place(glm::vec2 position);
};

}  // namespace pelko
