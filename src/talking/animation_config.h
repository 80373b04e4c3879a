// Touch and sleep reactions of the character: a tap on one of five zones (found by a ray from
// the main camera against the zones' hit areas) plays one of the zone's reactions with its
// sound and reports it; a reaction with a partner is announced on the bus for companions. Left
// in its classic idle pose for `timeToSleep` seconds the character falls asleep, snores, and
// wakes on the next touch.
#pragma once

#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/task.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class BoxCollider;
class GameObject;
}  // namespace engine

namespace pelko {

enum class TouchZone : int { Head = 0, Body = 1, LeftArm = 2, RightArm = 3, Legs = 4, None = 5 };

[[nodiscard]] const char* TouchZoneName(TouchZone zone);

struct AnimationTouch {
    TouchZone touchZone = TouchZone::None;
    std::vector<std::string> animations;
    std::vector<std::shared_ptr<engine::AudioClip>> sounds;
};

struct MultipleAnimation {
    std::string startingAnimation;
    std::string eventAnimation;
};

class AnimationConfig : public engine::Component {
  public:
    float screenWidthPercentageForDrag = 20.0f;
    engine::GameObject* character = nullptr;
    std::vector<MultipleAnimation> multipleAnimations;
    std::vector<AnimationTouch> animationTouches;
    engine::BoxCollider* colliderHead = nullptr;
    engine::BoxCollider* colliderRightArm = nullptr;
    engine::BoxCollider* colliderLeftArm = nullptr;
    engine::BoxCollider* colliderBody = nullptr;
    engine::BoxCollider* colliderLegs = nullptr;
    engine::AudioSource* fxAudioSource = nullptr;
    std::shared_ptr<engine::AudioClip> sleeping;
    std::shared_ptr<engine::AudioClip> wakeUp;
    engine::Animator* animator = nullptr;
    std::map<TouchZone, std::vector<std::string>> animationTouchDict;
    std::map<std::string, std::string> multipleAnimationDict;
    std::map<TouchZone, std::vector<std::shared_ptr<engine::AudioClip>>> soundTouchDict;
    glm::vec2 beginTouch{0.0f};
    glm::vec2 endTouch{0.0f};
    float minDragDistance = 0.0f;
    float timeToSleep = 6.0f;
    float currentTimeToSleep = 0.0f;
    bool isWaiting = false;
    bool isStartingToSleep = false;
    bool isSleeping = false;

    void ProcessSwipe(glm::vec2 begin, glm::vec2 end);
    [[nodiscard]] TouchZone GetTouchZoneFromEvent(glm::vec2 touch) const;
    void RunAnimationFromTouchEvent(TouchZone touch);
    engine::Task Sleep();
    engine::Task WakeUp();

  protected:
    void Awake() override;
    void Update() override;

  private:
    [[nodiscard]] bool InState(const char* state) const;
    void UpdateDragDistance();
    // Tells whether `animator` still exists (the raw pointer cannot).
    engine::Handle<engine::Animator> animatorHandle_;
    // The screen width `minDragDistance` was computed for.
    int dragWidth_ = 0;
    engine::Task StopEffects();
};

}  // namespace pelko
