// One year label of the wheel: it eases from the slot it occupies to another in 0.2 s
// (position, text alpha and scale together) and says when it has arrived.
#pragma once

#include "engine/component.h"
#include "engine/scene_event.h"
#include "startup/age_gate/element_data.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace pelko::AgeGate {

class ElementUiAgeRotation : public engine::Component {
  public:
    engine::SceneEvent<> FinishMoveEvent;
    float tiempoDeTransicion = 0.2f;
    ElementData initElement;
    ElementData finalElement;
    ElementData moduleElement;
    float piPartidoTiempo = 0.0f;
    float tiempoInicial = 0.0f;
    float tiempoPasado = 0.0f;
    bool isMoving = false;
    engine::ui::RectTransform* myTransform = nullptr;
    engine::ui::Text* texto = nullptr;

    // Ignored while a move is under way.
    void Move(const ElementData& data);
    void SetInitValues(const ElementData& init) { initElement = init; }
    [[nodiscard]] int GetPosition() const { return initElement.position; }

    // What the label shows now, read back into a slot description.
    [[nodiscard]] ElementData Current() const;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void Apply(glm::vec2 position, float alpha, glm::vec3 scale);
};

}  // namespace pelko::AgeGate
