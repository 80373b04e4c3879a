// A burst of small particles: Play() throws `burst` particles out from the object with random
// speeds; they move under `gravity` and vanish after `lifetime`. Dots and stars shrink as they go
// (stars also spin); puffs grow and fade, as dust does. With `rateOverTime` above zero, Play
// also keeps throwing that many particles a second until Stop; the ones out keep flying.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/component.h"
#include "engine/render/render_list.h"

namespace engine {

class ParticleSystem : public Component {
  public:
    int burst = 24;
    float lifetime = 0.9f;
    float speed = 2.0f;
    float size = 0.08f;
    glm::vec3 gravity{0.0f, -3.0f, 0.0f};
    Color color{1.0f, 0.9f, 0.3f, 1.0f};
    enum class Shape { Dot, Star, Puff };
    Shape shape = Shape::Dot;
    // Turns per second of a star about its own centre.
    float spin = 1.0f;

    // Particles a second while emitting; 0 throws only the burst.
    float rateOverTime = 0.0f;

    void Play();
    // Stops emitting; the particles already out fade on their own.
    void Stop();
    // Removes the particles that are out.
    void Clear() { particles_.clear(); }
    // From Play until Stop.
    [[nodiscard]] bool isEmitting() const { return emitting_; }
    [[nodiscard]] bool isPlaying() const {
        return (emitting_ && rateOverTime > 0.0f) || !particles_.empty();
    }
    [[nodiscard]] int particleCount() const { return static_cast<int>(particles_.size()); }

    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
    };
    [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }

  protected:
    void Update() override;

  private:
    void Emit(const glm::vec3& origin);

    std::vector<Particle> particles_;
    bool emitting_ = false;
    float owed_ = 0.0f;  // particles due but not yet thrown
};

}  // namespace engine
