/*
 * Plays the assigned particle system on request; without one, nothing happens.
 */
#include "music/activa_notas.h"

#include "engine/render/particle_system.h"

namespace pelko {

void Activa_Notas::ActivarNotas() {
    if (Particle_Music != nullptr) {
        Particle_Music->Play();
    }
}

}  // namespace pelko
