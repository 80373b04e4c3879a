/*
 * Three small components that pass a call on to an animator, a particle system or a renderer, and
 * do nothing when that target is not set. They share no state with each other.
 */
#include "talking/effect_hooks.h"

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"

namespace pelko {

void Activa_Animacion::Awake() {
    // Replaces whatever was assigned to the field before, so the animator must sit on this same
    // object.
    pelkoAnimator = gameObject().GetComponent<engine::Animator>();
}

void Activa_Animacion::Update() {
    if (input().GetKeyDown("W")) {
        PelkoSalta();
    }
}

void Activa_Animacion::PelkoSalta() {
    // The trigger name comes from the component's data, so the same method can fire a different
    // animation on each object.
    if (pelkoAnimator != nullptr) {
        pelkoAnimator->SetTrigger(animacion);
    }
}

void Activa_Particulas::ActivarStar() {
    if (Particle_Stars != nullptr) {
        Particle_Stars->Play();
    }
}

void Activa_Particulas::ActivarSalto() {
    if (Particle_Polvo != nullptr) {
        Particle_Polvo->Play();
    }
}

void Pacifier_Fix::EnableChupete() {
    if (pacifier != nullptr) {
        pacifier->SetEnabled(true);
    }
}

void Pacifier_Fix::DisableChupete() {
    if (pacifier != nullptr) {
        pacifier->SetEnabled(false);
    }
}

}  // namespace pelko
