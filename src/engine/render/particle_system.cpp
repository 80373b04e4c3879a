#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/engine.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_view.h"

namespace engine {

void ParticleSystem::Play() {
    Random& random = engine().random();
    const glm::vec3 origin = transform().position();
    for (int i = 0; i < burst; ++i) {
        glm::vec3 direction{random.Range(-1.0f, 1.0f), random.Range(0.2f, 1.0f),
                            random.Range(-1.0f, 1.0f)};
        direction = glm::normalize(direction) * speed * random.Range(0.5f, 1.0f);
        particles_.push_back({origin, direction, 0.0f});
    }
}

void ParticleSystem::Update() {
    const float dt = time().deltaTime();
    for (Particle& particle : particles_) {
        particle.velocity += gravity * dt;
        particle.position += particle.velocity * dt;
        particle.age += dt;
    }
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
}

void AddParticles(Engine& engine, RenderList& list) {
    if (!list.scene.present) {
        return;
    }
    static const std::shared_ptr<const Mesh> kDot = MakeSphere(1.0f, 6, 8);
    for (Scene* scene : {&engine.scenes().persistent(), &engine.scenes().active()}) {
        for (const auto& object : scene->objects()) {
            const auto* system = object->GetComponent<ParticleSystem>();
            if (system == nullptr || !system->isActiveAndEnabled()) {
                continue;
            }
            for (const auto& particle : system->particles()) {
                const float scale = system->size * (1.0f - particle.age / system->lifetime);
                glm::mat4 model(scale);
                model[3] = glm::vec4(particle.position, 1.0f);
                list.scene.meshes.push_back({kDot, model, system->color, system->color, {}, {}});
            }
        }
    }
}

}  // namespace engine
