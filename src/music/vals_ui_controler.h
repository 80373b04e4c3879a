// The waltz scene: the child picks a song from a row of buttons and the character dances to
// its recording; the lit button again stops it, another button switches to its song.
#pragma once

#include <vector>

#include "music/boton_vals.h"
#include "ui/screen_banner_manager.h"

namespace engine {
class Animator;
class AudioSource;
class GameObject;
class ParticleSystem;
}  // namespace engine
namespace engine::ui {
class Button;
class RectTransform;
}  // namespace engine::ui

namespace pelko {

class ValsUiControler : public ScreenBannerManager {
  public:
    ValsUiControler();

    std::vector<BotonVals> botones;
    engine::ui::RectTransform* keyUi = nullptr;
    engine::GameObject* imagenTransicion = nullptr;
    engine::ui::Button* backButton = nullptr;
    engine::AudioSource* audioSource = nullptr;
    engine::Animator* characterAanimator = nullptr;
    engine::ParticleSystem* particulasNotas = nullptr;

    // `index` names the button in `botones`.
    void SelectSong(std::size_t index);
    void Exit();
    void BackButtonListener();

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace pelko
