// The catching game's pieces as its scene builds them: an orthographic camera, the player with
// its trigger, picture and animator, the audio manager with its effects, and a listener that
// counts what the bus carries.
#pragma once

#include <cstdint>
#include <vector>

#include "core/event_manager.h"
#include "engine/animation/sprite_animator.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/physics2d/collider_2d.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "games/drop/candy.h"
#include "games/drop/drop_audio_manager.h"
#include "games/drop/drop_sounds.h"
#include "games/drop/enemy.h"
#include "games/drop/player.h"
#include "support/headless_test.h"

namespace drop_testing {

// Every picture shares one texture path and the same numbers, so the name alone tells two of them
// apart, and the tests compare names.
inline engine::ui::Sprite Picture(const std::string& name) {
    return {name, "Drop/drop.png", {0.0f, 0.0f}, {1.0f, 1.0f}, {160.0f, 160.0f}};
}

// Counts the game's events as the bus delivers them.
class BusCounter : public engine::Component {
  public:
    // Ties message names to methods; Awake then asks the bus for the three matching events. A new
    // event needs both halves to be counted.
    BusCounter() {
        Handles<&BusCounter::AddPoints>("AddPoints");
        Handles<&BusCounter::TakeLife>("TakeLife");
        Handles<&BusCounter::IsRecovering>("IsRecovering");
    }
    // Keeps each payment in order, so a test can check how many there were as well as their worth.
    std::vector<std::int32_t> points;
    int lives = 0;
    std::vector<bool> recovering;
    void AddPoints(std::int32_t n) { points.push_back(n); }
    void TakeLife() { ++lives; }
    void IsRecovering(bool b) { recovering.push_back(b); }

  protected:
    void Awake() override {
        auto& bus = pelko::EventManager::Manager();
        bus.Listen(this, pelko::Evento::ADD_POINTS);
        bus.Listen(this, pelko::Evento::TAKE_LIFE);
        bus.Listen(this, pelko::Evento::IS_RECOVERING);
    }
};

class DropTest : public testing_support::HeadlessTest {
  protected:
    DropTest() {
        // With 5 units for half the height, this window shows 5 / 960 * 540 = 2.8125 units to each
        // side of the centre.
        driver.SetScreenSize(540, 960);
        camera = &Object("Main Camera").AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5.0f;
        camera->transform().localPosition = {0.0f, 0.0f, 10.0f};
        counter = &Object("Counter").AddComponent<BusCounter>();

        engine::GameObject& audioObject = Object("Drop_AudioManager");
        audio = &audioObject.AddComponent<pelko::Drop_AudioManager>();
        audio->musicAudioSource = &audioObject.AddComponent<engine::AudioSource>();
        audio->soundsAudioSource = &audioObject.AddComponent<engine::AudioSource>();
        audio->eating = pelko::drop::MakeEatingSound();
        audio->cataplof = pelko::drop::MakeCataplofSound();
        audio->count = pelko::drop::MakeEatingSound();

        engine::GameObject& object = Object("Player");
        object.tag = "Player";
        object.transform().localPosition = {0.0f, -3.35f, 0.0f};
        // Without gravity the player keeps its height, and a body that may not sleep goes on
        // taking part in contacts while it stands still.
        auto& body = object.AddComponent<engine::Rigidbody2D>();
        body.gravityScale = 0.0f;
        body.sleepingAllowed = false;
        auto& collider = object.AddComponent<engine::Collider2D>();
        collider.size = {1.0f, 0.9f};
        collider.isTrigger = true;
        // The picture and the animator sit on a child, which the player reaches through its
        // animations field and the tests through renderer and animator.
        engine::GameObject& animations = engine().CreateObject("Animations", &object);
        renderer = &animations.AddComponent<engine::SpriteRenderer>();
        renderer->sprite = Picture("player_idle_1");
        animator = &animations.AddComponent<engine::SpriteAnimator>();
        // The names have to match the ones the player asks for, such as PlayerHitted after a hit.
        // The eating and hit states name PlayerIdle as the one to follow.
        animator->states = {
            {"PlayerIdle", {Picture("player_idle_1"), Picture("player_idle_2")}, 0.45f, true, ""},
            {"PlayerEating", {Picture("player_eat_1")}, 0.3f, false, "PlayerIdle"},
            {"PlayerHitted", {Picture("player_hit")}, 0.7f, false, "PlayerIdle"}};
        engine::GameObject& stars = engine().CreateObject("Mareo", &object);
        mareo = &stars.AddComponent<engine::ParticleSystem>();
        mareo->rateOverTime = 5.0f;
        stars.SetActive(false);
        player = &object.AddComponent<pelko::Player>();
        player->animations = &animations;
        player->firstSprite = Picture("player_idle_1");
        player->golpeado = Picture("player_stunned");
        player->mareo = mareo;
        // Comes after the fields above are set, so components that read them in their first step
        // find them filled.
        driver.Step();
    }

    // A falling object resting (not moving) at `at`, with its trigger.
    template <class Kind>
    Kind& Falling(const char* tag, glm::vec2 at) {
        engine::GameObject& object = Object(tag);
        object.tag = tag;
        object.transform().localPosition = {at, 0.0f};
        // Kinematic, so neither gravity nor contacts move it from where the test puts it.
        auto& body = object.AddComponent<engine::Rigidbody2D>();
        body.bodyType = engine::RigidbodyType2D::Kinematic;
        auto& collider = object.AddComponent<engine::Collider2D>();
        collider.shape = engine::Collider2D::Shape::Circle;
        // The player's box reaches 0.5 to each side and 0.45 up and down, so with this radius an
        // object 0.4 to the side overlaps it.
        collider.radius = 0.3f;
        collider.isTrigger = true;
        return object.AddComponent<Kind>();
    }
    pelko::Enemy& Obstacle(glm::vec2 at) { return Falling<pelko::Enemy>("Enemy", at); }
    pelko::Candy& Sweet(glm::vec2 at) {
        auto& candy = Falling<pelko::Candy>("Candy", at);
        // The order carries the worth: a candy of 20 points shows the second picture, candy_2.
        candy.candiesSprites = {Picture("candy_1"), Picture("candy_2"), Picture("candy_3")};
        candy.candySprite = &candy.gameObject().AddComponent<engine::SpriteRenderer>();
        return candy;
    }
    [[nodiscard]] glm::vec2 PlayerAt() const { return glm::vec2(player->transform().position()); }

    // These point into objects that the engine owns. Once a test destroys an object, as one does
    // with the audio manager, its pointer must not be used.
    engine::Camera* camera = nullptr;
    BusCounter* counter = nullptr;
    pelko::Drop_AudioManager* audio = nullptr;
    pelko::Player* player = nullptr;
    engine::SpriteRenderer* renderer = nullptr;
    engine::SpriteAnimator* animator = nullptr;
    engine::ParticleSystem* mareo = nullptr;
};

}  // namespace drop_testing
