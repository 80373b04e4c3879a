// The character's face and caption over its animation clips: eyes that blink now and then and
// stay shut in sleep (the closed-eyes pose laid over the clip), a mouth that opens with the
// loudness of the voice it is playing back (the open-jaw pose), and a caption with the state
// in both languages. The body moves by the clips the animator plays.
#pragma once

#include "engine/component.h"

namespace engine {
class Animator;
class AudioSource;
class ModelInstance;
namespace ui {
class Text;
}
}  // namespace engine

namespace pelko {

class PelkoMotion : public engine::Component {
  public:
    engine::Animator* animator = nullptr;
    engine::ModelInstance* model = nullptr;
    engine::ui::Text* caption = nullptr;
    // The voice the mouth follows while talking.
    engine::AudioSource* voice = nullptr;
    // The model's pose clips for the eyelids shut and the jaw open.
    const char* eyesClosedPose = "Pose_EyesClosed";
    const char* jawOpenPose = "Pose_JawOpen";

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
