/*
 * Walks the player towards toThisPoint, reacts to what it touches and keeps its two special
 * states, recovering and dead. A hit starts recovery, which Update blinks through and ends by the
 * game clock, while IS_RECOVERING tells the obstacles about both changes. Death comes from
 * Drop_Game calling Dead, not from a collision here. It freezes Update, so only InitGame or
 * Restart can bring the player back, and both call Recovered to clean up an unfinished recovery.
 */
#include "games/drop/player.h"

#include <cmath>

#include "core/event_manager.h"
#include "engine/animation/sprite_animator.h"
#include "engine/engine.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "games/drop/drop_audio_manager.h"

namespace pelko {

Player::Player() {
    Handles<&Player::InitGame>("InitGame");
    Handles<&Player::Restart>("Restart");
}

void Player::Awake() {
    EventManager& bus = EventManager::Manager();
    bus.Listen(this, Evento::INITGAME);
    bus.Listen(this, Evento::RESTART);
}

void Player::Start() {
    spriteRenderer =
        animations != nullptr ? animations->GetComponent<engine::SpriteRenderer>() : nullptr;
    isFlipped = false;
    toThisPoint = 0.0f;
    // World units per second; Start overwrites whatever speed was set before it.
    velocidad = 7.0f;
}

void Player::Update() {
    // While dead neither movement nor the recovery timer advances.
    if (isDead) {
        return;
    }
    engine::Transform& own = transform();
    glm::vec3 position = own.position();
    const float x = position.x;
    if (x != toThisPoint) {
        const float step = time().deltaTime() * velocidad;
        if (x > toThisPoint) {
            // The flip is written only when the direction changes, and the player keeps its last
            // facing when it stops.
            if (!isFlipped) {
                isFlipped = true;
                if (spriteRenderer != nullptr) {
                    spriteRenderer->flipX = true;
                }
            }
            // The step is cut short at the target: from 1.0 towards 0.95 with a step of 0.112, x
            // becomes 0.95 rather than 0.888, so the player does not overshoot and turn back.
            position.x = x - step > toThisPoint ? x - step : toThisPoint;
        } else {
            if (isFlipped) {
                isFlipped = false;
                if (spriteRenderer != nullptr) {
                    spriteRenderer->flipX = false;
                }
            }
            position.x = x + step < toThisPoint ? x + step : toThisPoint;
        }
        own.SetPosition(position);
    }
    if (isRecovering) {
        if (nextRecoveredTime > time().time()) {
            // Opacity climbs and wraps, which makes the blink: 0.95 plus 0.1 becomes 0.05.
            alphaState = std::fmod(alphaState + incrementoAlpha * time().deltaTime(), 1.0f);
            if (spriteRenderer != nullptr) {
                spriteRenderer->color = {1.0f, 1.0f, 1.0f, alphaState};
            }
        } else {
            Recovered();
        }
    }
}

// Shows the dizzy effect and opens a window of timeToRecover seconds in which further obstacles
// are ignored.
void Player::RecoveringState() {
    if (mareo != nullptr) {
        mareo->gameObject().SetActive(true);
        mareo->Play();
    }
    isRecovering = true;
    nextRecoveredTime = time().time() + timeToRecover;
    EventManager::Manager().Send(Evento::IS_RECOVERING, engine::Payload{true});
}

// Can be called when no recovery is running: it then just confirms the normal look and sends false
// again.
void Player::Recovered() {
    if (mareo != nullptr) {
        mareo->Stop();
        // Particles already emitted are removed too, so none are left over when the effect is
        // shown next time.
        mareo->Clear();
        mareo->gameObject().SetActive(false);
    }
    isRecovering = false;
    if (spriteRenderer != nullptr) {
        // The blink may stop at any opacity, so full white is put back.
        spriteRenderer->color = {1.0f, 1.0f, 1.0f, 1.0f};
    }
    EventManager::Manager().Send(Evento::IS_RECOVERING, engine::Payload{false});
}

void Player::OnTriggerEnter2D(engine::Collider2D& other) {
    // A stunned player hears nothing: the game is over.
    if (isDead) {
        return;
    }
    const std::string& tag = other.gameObject().tag;
    // Candy is still eaten during recovery; only obstacles are ignored then. Points and lives are
    // not counted here, as Candy and Enemy send those events from their own side of the contact.
    if (tag == "Candy") {
        PlayState("PlayerEating");
        if (Drop_AudioManager* audio = Drop_AudioManager::Manager()) {
            audio->PlaySound(Sounds::EATING);
        }
    }
    if (tag == "Enemy" && !isRecovering) {
        PlayState("PlayerHitted");
        if (Drop_AudioManager* audio = Drop_AudioManager::Manager()) {
            audio->PlaySound(Sounds::CATAPLOF);
        }
        RecoveringState();
    }
}

void Player::PlayState(const char* state) const {
    if (animations == nullptr) {
        return;
    }
    if (auto* animator = animations->GetComponent<engine::SpriteAnimator>()) {
        animator->Play(state);
    }
}

void Player::SetAnimatorEnabled(bool enabled) const {
    if (animations == nullptr) {
        return;
    }
    if (auto* animator = animations->GetComponent<engine::SpriteAnimator>()) {
        animator->SetEnabled(enabled);
    }
}

void Player::InitGame() {
    // The target is reset along with the position, otherwise the player would walk off towards the
    // last touch of the previous game.
    toThisPoint = 0.0f;
    glm::vec3 position = transform().position();
    position.x = 0.0f;
    transform().SetPosition(position);
    // Back at the start menu the next game begins with a player that is well, whatever the
    // last one ended with.
    if (isDead || isRecovering) {
        if (spriteRenderer != nullptr) {
            spriteRenderer->sprite = firstSprite;
        }
        SetAnimatorEnabled(true);
        Recovered();
        isDead = false;
    }
    // Hidden until Drop_Game::StartCountDown activates it again.
    gameObject().SetActive(false);
}

void Player::Dead() {
    // The animator goes off first so that it does not draw over the golpeado picture.
    SetAnimatorEnabled(false);
    if (spriteRenderer != nullptr) {
        spriteRenderer->sprite = golpeado;
    }
    isDead = true;
}

// Unlike InitGame this leaves the player visible and keeps its x and target, so the new round
// continues from where it stood.
void Player::Restart() {
    gameObject().SetActive(true);
    if (spriteRenderer != nullptr) {
        spriteRenderer->sprite = firstSprite;
    }
    SetAnimatorEnabled(true);
    Recovered();
    isDead = false;
}

}  // namespace pelko
