/*
 * Throws particles, moves them and turns them into mesh items for the renderer. Play and Update
 * both add through Emit, Update then ages and removes them, and AddParticles reads what is left
 * from the enabled systems of the persistent and the active scene. Positions are in world space,
 * so particles already out do not follow their object. The list's scene must be marked present,
 * and its clear colour set, before AddParticles runs.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

#include "engine/engine.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_view.h"

namespace engine {

void ParticleSystem::Play() {
    const glm::vec3 origin = transform().position();
    // Particles already out are kept, so playing again adds a second burst to the first.
    for (int i = 0; i < burst; ++i) {
        Emit(origin);
    }
    emitting_ = true;
    owed_ = 0.0f;
}

void ParticleSystem::Stop() {
    emitting_ = false;
    owed_ = 0.0f;
}

void ParticleSystem::Emit(const glm::vec3& origin) {
    Random& random = engine().random();
    // The upward part is at least 0.2, so particles start out rising and the direction can't have
    // zero length when it is normalized.
    glm::vec3 direction{random.Range(-1.0f, 1.0f), random.Range(0.2f, 1.0f),
                        random.Range(-1.0f, 1.0f)};
    direction = glm::normalize(direction) * speed * random.Range(0.5f, 1.0f);
    particles_.push_back({origin, direction, 0.0f});
}

void ParticleSystem::Update() {
    const float dt = time().deltaTime();
    if (emitting_ && rateOverTime > 0.0f) {
        // Fractions carry over between frames. At 10 a second and 0.016 s a frame, 0.16 is owed
        // each time; the seventh frame reaches 1.12, throws one and keeps 0.12.
        owed_ += rateOverTime * dt;
        const glm::vec3 origin = transform().position();
        for (; owed_ >= 1.0f; owed_ -= 1.0f) {
            Emit(origin);
        }
    }
    for (Particle& particle : particles_) {
        // Velocity changes before position, so the new speed already counts in this step.
        // Particles thrown just above also move and age by the whole frame.
        particle.velocity += gravity * dt;
        particle.position += particle.velocity * dt;
        particle.age += dt;
    }
    // Removal at the full lifetime keeps the life fraction used for drawing below 1, where dots
    // and stars would reach zero size.
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
}

void AddParticles(Engine& engine, RenderList& list) {
    if (!list.scene.present) {
        return;
    }
    // Built on the first call and shared by all systems. Both have an outer radius of 1, so the
    // scale below is the particle's radius in world units.
    static const std::shared_ptr<const Mesh> kDot = MakeSphere(1.0f, 6, 8);
    static const std::shared_ptr<const Mesh> kStar = MakeStar(1.0f, 0.45f);
    for (Scene* scene : {&engine.scenes().persistent(), &engine.scenes().active()}) {
        for (const auto& object : scene->objects()) {
            const auto* system = object->GetComponent<ParticleSystem>();
            if (system == nullptr || !system->isActiveAndEnabled()) {
                continue;
            }
            const bool star = system->shape == ParticleSystem::Shape::Star;
            const bool puff = system->shape == ParticleSystem::Shape::Puff;
            int index = 0;
            for (const auto& particle : system->particles()) {
                const float life = particle.age / system->lifetime;
                // Puffs grow from 0.6 to 2 times size while the others shrink from 1 to 0; at half
                // life the factors are 1.3 and 0.5.
                const float scale = system->size * (puff ? 0.6f + 1.4f * life : 1.0f - life);
                glm::mat4 model = glm::translate(glm::mat4(1.0f), particle.position);
                if (star) {
                    // Each star starts at its own angle so a burst does not turn in step.
                    const float angle =
                        2.0f * std::numbers::pi_v<float> *
                        (system->spin * particle.age + 0.37f * static_cast<float>(index));
                    // Applied between the translation and the scale, so the star turns about its
                    // own centre. The 0.37 is in turns: index 1 starts about 133 degrees round,
                    // index 2 about 266.
                    model = glm::rotate(model, angle, glm::vec3(0.0f, 0.0f, 1.0f));
                }
                model = glm::scale(model, glm::vec3(scale));
                Color colour = system->color;
                Color glow = system->color;
                if (puff) {
                    // Dust is soft (half lit, half its own colour, so no shading shows) and
                    // thins towards the background as it spreads.
                    const float fade = 1.0f - life;
                    const Color& back = list.clear;
                    // The thinning is a mix towards the clear colour, not transparency: alpha
                    // stays 1.
                    colour = {0.5f * (colour.r * fade + back.r * life),
                              0.5f * (colour.g * fade + back.g * life),
                              0.5f * (colour.b * fade + back.b * life), 1.0f};
                    glow = colour;
                }
                MeshItem item;
                item.mesh = star ? kStar : kDot;
                item.model = model;
                item.color = colour;
                item.emission = glow;
                list.scene.meshes.push_back(std::move(item));
                ++index;
            }
        }
    }
}

}  // namespace engine
