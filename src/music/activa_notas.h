// Starts the music notes around the character at the moment its animation asks for them.
#pragma once

#include "engine/component.h"

namespace engine {
class ParticleSystem;
}

namespace pelko {

class Activa_Notas : public engine::Component {
  public:
    engine::ParticleSystem* Particle_Music = nullptr;

    void ActivarNotas();
};

}  // namespace pelko
