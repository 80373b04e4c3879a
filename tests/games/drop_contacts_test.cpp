// What the player's contacts cost and pay: an obstacle takes one life and starts the
// recovery, two in one step take one, a candy pays once, a stunned player hears nothing.
#include <gtest/gtest.h>

#include "drop_fixture.h"

namespace {

using drop_testing::DropTest;

TEST_F(DropTest, AnObstacleCostsOneLifeAndStartsTheRecovery) {
    pelko::Enemy& enemy = Obstacle(PlayerAt() + glm::vec2(0.3f, 0.2f));
    driver.Step(2);
    EXPECT_EQ(counter->lives, 1);
    EXPECT_TRUE(enemy.destroySpawneable);
    EXPECT_TRUE(player->isRecovering);
    EXPECT_EQ(counter->recovering, std::vector<bool>{true});
    EXPECT_EQ(animator->CurrentStateName(), "PlayerHitted");
    EXPECT_EQ(audio->soundsAudioSource->clip, audio->cataplof);
    EXPECT_TRUE(mareo->gameObject().activeSelf() && mareo->isEmitting()) << "dizzy stars";
    const float recoveredAt = player->nextRecoveredTime;

    // Halfway through, a new obstacle (it heard nothing of the recovery) still costs a life,
    // but the player plays nothing and the recovery keeps its end.
    driver.StepFor(0.9f);
    EXPECT_LT(renderer->color.a, 0.95f) << "blinking";
    animator->Play("PlayerIdle");
    Obstacle(PlayerAt() + glm::vec2(-0.3f, 0.0f));
    driver.Step(2);
    EXPECT_EQ(counter->lives, 2);
    EXPECT_EQ(animator->CurrentStateName(), "PlayerIdle");
    EXPECT_EQ(player->nextRecoveredTime, recoveredAt);

    driver.StepFor(1.2f);
    EXPECT_FALSE(player->isRecovering);
    EXPECT_EQ(counter->recovering, (std::vector<bool>{true, false}));
    EXPECT_EQ(renderer->color, (engine::Color{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_FALSE(mareo->gameObject().activeSelf());
    EXPECT_EQ(counter->lives, 2) << "the obstacles left resting on the player hurt no more";
}

TEST_F(DropTest, TwoObstaclesInOneStepCostOneLife) {
    // The recovery that the first starts reaches the second before its own contact is heard.
    pelko::Enemy& left = Obstacle(PlayerAt() + glm::vec2(-0.4f, 0.1f));
    pelko::Enemy& right = Obstacle(PlayerAt() + glm::vec2(0.4f, 0.1f));
    driver.Step(2);
    EXPECT_EQ(counter->lives, 1);
    EXPECT_NE(left.destroySpawneable, right.destroySpawneable);
    EXPECT_TRUE(left.isRecovering && right.isRecovering);
}

TEST_F(DropTest, ACandyPaysOnceAndIsEaten) {
    pelko::Candy& candy = Sweet(PlayerAt() + glm::vec2(0.2f, 0.3f));
    driver.Step(2);
    ASSERT_EQ(counter->points.size(), 1u);
    const std::int32_t paid = counter->points[0];
    EXPECT_TRUE(paid == 10 || paid == 20 || paid == 30) << paid;
    EXPECT_EQ(candy.candySprite->sprite.name, "candy_" + std::to_string(paid / 10))
        << "the picture tells its worth";
    EXPECT_EQ(animator->CurrentStateName(), "PlayerEating");
    EXPECT_EQ(audio->soundsAudioSource->clip, audio->eating);
    EXPECT_FALSE(player->isRecovering);

    // Leaving the player and touching it again pays nothing more.
    candy.transform().localPosition = {3.0f, 3.0f, 0.0f};
    driver.Step(2);
    candy.transform().localPosition = glm::vec3(PlayerAt(), 0.0f);
    driver.Step(2);
    EXPECT_EQ(counter->points.size(), 1u);
}

TEST_F(DropTest, AStunnedPlayerHearsNoContact) {
    player->Dead();
    Obstacle(PlayerAt());
    Sweet(PlayerAt() + glm::vec2(0.3f, 0.0f));
    driver.Step(2);
    EXPECT_FALSE(player->isRecovering);
    EXPECT_TRUE(counter->recovering.empty());
    EXPECT_EQ(renderer->sprite.name, "player_stunned");
    EXPECT_FALSE(audio->soundsAudioSource->isPlaying());
}

TEST_F(DropTest, WithTheAudioManagerGoneContactsStillWork) {
    engine().Destroy(audio->gameObject());
    driver.Step();
    EXPECT_EQ(pelko::Drop_AudioManager::Manager(), nullptr);
    Obstacle(PlayerAt());
    driver.Step(2);
    EXPECT_EQ(counter->lives, 1);
    EXPECT_TRUE(player->isRecovering);
}

}  // namespace
