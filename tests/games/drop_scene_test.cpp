// A whole game played headless by a scripted finger: it chases the candies for a while, then
// stands in the way of the obstacles until the hearts are gone. The final score is the sum of
// the candies eaten; it is stored as the best and shown on the next start menu.
#include <gtest/gtest.h>

#include "drop_scene_fixture.h"
#include "games/drop/candy.h"
#include "games/drop/enemy.h"

namespace {

using drop_testing::DropSceneTest;

// The lowest falling object with `Kind` still above the player, if any.
template <class Kind>
const Kind* Lowest(engine::Engine& engine, float playerY) {
    const Kind* lowest = nullptr;
    for (const auto& object : engine.scenes().active().objects()) {
        const auto* item = object->GetComponent<Kind>();
        if (item == nullptr || object->destroyPending() || item->destroySpawneable) {
            continue;
        }
        const float y = object->transform().position().y;
        if (y > playerY - 0.2f && (lowest == nullptr || y < lowest->transform().position().y)) {
            lowest = item;
        }
    }
    return lowest;
}

TEST_F(DropSceneTest, AGamePlayedByTouchEndsWithItsScoreStoredAndShownNextTime) {
    ASSERT_NO_FATAL_FAILURE(Open());
    Tap(ui->startMenu->startButton);
    ASSERT_TRUE(StepUntil([this] { return !flow->playing.empty(); }, 4.0f));
    const float playerY = player->transform().position().y;
    const auto& eating = engine().FindObjectOfType<pelko::Drop_AudioManager>()->eating;
    int eatingSounds = 0;
    bool down = false;
    float chasing = 25.0f;  // seconds of chasing candies before walking into the obstacles
    for (int frame = 0; frame < 60 * 120 && flow->deaths.empty(); ++frame) {
        const engine::Component* target = nullptr;
        if (chasing > 0.0f) {
            target = Lowest<pelko::Candy>(engine(), playerY);
            chasing -= 1.0f / 60.0f;
        } else {
            target = Lowest<pelko::Enemy>(engine(), playerY);
        }
        if (target != nullptr) {
            const glm::vec2 at = ScreenAt(target->transform().position().x);
            down ? driver.TouchMove(0, at) : driver.TouchDown(0, at);
            down = true;
        }
        driver.Step();
        auto* sounds = engine().FindObjectOfType<pelko::Drop_AudioManager>()->soundsAudioSource;
        if (sounds->clip == eating && sounds->isPlaying() && sounds->timeSamples() < 1200) {
            ++eatingSounds;
        }
    }
    ASSERT_EQ(flow->deaths.size(), 1u) << "the obstacles end the game";
    const int eaten = static_cast<int>(counter->points.size());
    int score = 0;
    for (const int points : counter->points) {
        score += points;
    }
    // Candies worth 10, 20 or 30; chasing them, the finger also runs into obstacles.
    EXPECT_GE(eaten, 5);
    EXPECT_GE(score, 10 * eaten);
    EXPECT_LE(score, 30 * eaten);
    EXPECT_EQ(flow->deaths[0], score);
    EXPECT_EQ(counter->lives, 3) << "each life lost once";
    EXPECT_GT(eatingSounds, eaten / 2) << "each candy is eaten with its sound";

    ASSERT_TRUE(StepUntil([this] { return Resting(ui->finalScore); }, 2.0f));
    EXPECT_EQ(ui->finalScore->puntos->text, std::to_string(score));
    EXPECT_EQ(ui->finalScore->greatJobText->text, "Amazing!");
    EXPECT_EQ(pelko::DataManager::Manager().GetInt(pelko::DataField::BEST_SCORE), score);

    Tap(ui->finalScore->exit);
    ASSERT_TRUE(StepUntil([this] { return engine().scenes().activeName() == "AdsScene"; }, 2.0f));
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(ui->startMenu->bestScore->text, std::to_string(score));
}

}  // namespace
