// Hooks that animation events and controls call: fire a trigger (and "w" on the keyboard makes
// the character jump, for testing), play the star and dust particles, show or hide the pacifier.
#pragma once

#include <string>

#include "engine/component.h"

namespace engine {
class Animator;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

namespace pelko {

class Activa_Animacion : public engine::Component {
  public:
    engine::Animator* pelkoAnimator = nullptr;
    std::string animacion;

    void PelkoSalta();

  protected:
    void Awake() override;
    void Update() override;
};

class Activa_Particulas : public engine::Component {
  public:
    engine::ParticleSystem* Particle_Stars = nullptr;
    engine::ParticleSystem* Particle_Polvo = nullptr;

    void ActivarStar();
    void ActivarSalto();
};

class Pacifier_Fix : public engine::Component {
  public:
    engine::MeshRenderer* pacifier = nullptr;

    void EnableChupete();
    void DisableChupete();
};

}  // namespace pelko
