// The character until its real model arrives: a body and a head that show what the animation
// controller is doing — leaning in to listen, bobbing while it talks — and a caption with the
// state in both languages.
#pragma once

#include "engine/component.h"

namespace engine {
class Animator;
class GameObject;
class MeshRenderer;
namespace ui {
class Text;
}
}  // namespace engine

namespace pelko {

class CharacterStandIn : public engine::Component {
  public:
    engine::Animator* animator = nullptr;
    engine::GameObject* head = nullptr;
    engine::GameObject* body = nullptr;
    engine::GameObject* leftArm = nullptr;
    engine::GameObject* rightArm = nullptr;
    engine::GameObject* legs = nullptr;
    engine::MeshRenderer* headRenderer = nullptr;
    engine::ui::Text* caption = nullptr;

  protected:
    void Update() override;
};

}  // namespace pelko
