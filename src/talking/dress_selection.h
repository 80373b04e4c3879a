// Two arrow buttons step through the outfits. Each change saves the choice, plays a short
// reaction (an animation, a sound, particles) and swaps the outfit half a second later.
// Presses while the character listens or talks do nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/task.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class ParticleSystem;
struct Material;
namespace ui {
class Button;
}
}  // namespace engine

namespace pelko {

class DressSelection : public engine::Component {
  public:
    engine::ui::Button* buttonLeft = nullptr;
    engine::ui::Button* buttonRight = nullptr;
    std::shared_ptr<engine::Material> dressMaterial;
    std::vector<std::string> textures;
    engine::ParticleSystem* particulas = nullptr;
    engine::Animator* animator = nullptr;
    engine::AudioSource* audio = nullptr;
    std::shared_ptr<engine::AudioClip> clip;
    std::int32_t currentDress = 0;

    void Next();
    void Prev();
    engine::Task WearDress(int dressNumber);
    void WearDressInit(int dressNumber);

  protected:
    void Awake() override;

  private:
    [[nodiscard]] bool Talking() const;
};

}  // namespace pelko
