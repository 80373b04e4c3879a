// The catching game's character: slides towards the x the game steers it to, faces the way
// it moves, eats candies, and after an obstacle blinks through a recovery in which it cannot
// be hurt. Dead, it shows its stunned picture and stops; Restart brings it back.
#pragma once

#include "engine/physics2d/collider_2d.h"
#include "engine/ui/sprite.h"

namespace engine {
class GameObject;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace pelko {

class Player : public engine::Component, public engine::TriggerListener2D {
  public:
    Player();

    // The child with the picture (a SpriteRenderer) and its SpriteAnimator.
    engine::GameObject* animations = nullptr;
    engine::ui::Sprite firstSprite;
    engine::ui::Sprite golpeado;
    engine::ParticleSystem* mareo = nullptr;
    float toThisPoint = 0.0f;
    float velocidad = 7.0f;
    bool isFlipped = false;
    float timeToRecover = 2.0f;
    float nextRecoveredTime = 0.0f;
    bool isRecovering = false;
    float alphaState = 1.0f;
    float incrementoAlpha = 2.0f;
    bool isDead = false;
    engine::SpriteRenderer* spriteRenderer = nullptr;

    void MoveTo(float playerPosition) { toThisPoint = playerPosition; }
    void Dead();
    void InitGame();
    void Restart();

    void OnTriggerEnter2D(engine::Collider2D& other) override;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void RecoveringState();
    void Recovered();
    void SetAnimatorEnabled(bool enabled) const;
    void PlayState(const char* state) const;
};

}  // namespace pelko
