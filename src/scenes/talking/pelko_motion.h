// The character's motion, made procedurally from its animator's state and the time into it:
// breathing at rest, leaning in to listen, bobbing while it talks, a motion for each reaction,
// nodding off and waking; eyes that blink and close in sleep, a mouth that opens with the
// loudness of the voice it is playing back, arms that swing from the shoulders, and a caption
// with the state in both languages.
#pragma once

#include <glm/vec3.hpp>

#include "engine/component.h"

namespace engine {
class Animator;
class AudioSource;
class GameObject;
class MeshRenderer;
namespace ui {
class Text;
}
}  // namespace engine

namespace pelko {

class PelkoMotion : public engine::Component {
  public:
    engine::Animator* animator = nullptr;
    engine::GameObject* head = nullptr;
    engine::GameObject* body = nullptr;
    engine::GameObject* leftArm = nullptr;
    engine::GameObject* rightArm = nullptr;
    engine::GameObject* legs = nullptr;
    engine::GameObject* leftEye = nullptr;
    engine::GameObject* rightEye = nullptr;
    engine::GameObject* mouth = nullptr;
    engine::MeshRenderer* headRenderer = nullptr;
    engine::ui::Text* caption = nullptr;
    // The voice the mouth follows while talking.
    engine::AudioSource* voice = nullptr;

    // Where each arm's rotation pivots, in the character's space, and how far below it the
    // arm's centre hangs.
    glm::vec3 leftShoulder{-0.62f, 0.6f, 0.0f};
    glm::vec3 rightShoulder{0.62f, 0.6f, 0.0f};
    float armHang = 0.35f;

    // How open the eyes are (0 shut, 1 open) and the mouth (0 closed, 1 wide) this frame.
    [[nodiscard]] float eyeOpenness() const { return eyeOpenness_; }
    [[nodiscard]] float mouthOpenness() const { return mouthOpenness_; }

  protected:
    void Update() override;

  private:
    void UpdateEyes(bool asleep);
    void UpdateMouth(bool talking, bool asleep);
    [[nodiscard]] float VoiceLevel() const;

    float nextBlinkAt_ = 2.5f;
    float blinkStartedAt_ = -1.0f;
    unsigned blinkCount_ = 0;
    float eyeOpenness_ = 1.0f;
    float mouthOpenness_ = 0.0f;
};

}  // namespace pelko
