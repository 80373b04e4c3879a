// The catching game's scene played headless: a child's finger, scripted, follows the lowest
// candy still falling, and the player catches most of them.
#include "scenes/drop/drop_scene.h"

#include <gtest/gtest.h>

#include <set>

#include "backends/headless/headless_audio_output.h"
#include "core/data_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "drop_fixture.h"
#include "games/drop/candy.h"
#include "games/drop/drop_field.h"
#include "games/drop/player.h"

namespace {

class DropSceneTest : public testing_support::HeadlessTest {
  protected:
    DropSceneTest() {
        services.device.dataPath = PELKO_RUNTIME_DATA_DIR;
        driver.SetScreenSize(540, 960);
        engine().random().Reseed(7);
        pelko::RegisterDropScene(engine().scenes());
        engine().scenes().LoadSceneNow(pelko::kDropScene);
        driver.OnStep([this](float dt) { output.Render(dt); });
        counter = &Object("Counter").AddComponent<drop_testing::BusCounter>();
        driver.Step();
        player = engine().FindObjectOfType<pelko::Player>();
    }
    // Where the finger goes for a world x on a 540 x 960 screen.
    static glm::vec2 ScreenAt(float worldX) {
        const float limit = pelko::drop::ScreenLimit(5.0f, 540, 960);
        return {(worldX + limit) / (2.0f * limit) * 540.0f, 300.0f};
    }
    headless::HeadlessAudioOutput output{engine().audio()};
    drop_testing::BusCounter* counter = nullptr;
    pelko::Player* player = nullptr;
};

TEST_F(DropSceneTest, AFingerFollowingTheCandiesCatchesMostOfThem) {
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->gameObject().activeSelf()) << "shown once play starts";
    std::set<const void*> seen;
    int passed = 0;  // candies that fell below the player uneaten
    int eatingSounds = 0;
    bool down = false;
    const float playerY = player->transform().position().y;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        const pelko::Candy* target = nullptr;
        for (const auto& object : engine().scenes().active().objects()) {
            const auto* candy = object->GetComponent<pelko::Candy>();
            if (candy == nullptr || object->destroyPending()) {
                continue;
            }
            const float y = object->transform().position().y;
            seen.insert(candy);
            if (!candy->destroySpawneable && y > playerY - 0.2f &&
                (target == nullptr || y < target->transform().position().y)) {
                target = candy;
            }
            if (!candy->destroySpawneable && y < playerY - 0.6f && candy->isMoving &&
                y > playerY - 0.6f - 0.2f) {
                ++passed;  // counted in the few frames it crosses this band
            }
        }
        if (target != nullptr) {
            const glm::vec2 at = ScreenAt(target->transform().position().x);
            down ? driver.TouchMove(0, at) : driver.TouchDown(0, at);
            down = true;
        }
        const auto& clip = engine().FindObjectOfType<pelko::Drop_AudioManager>()->eating;
        driver.Step();
        auto* sounds = engine().FindObjectOfType<pelko::Drop_AudioManager>()->soundsAudioSource;
        if (sounds->clip == clip && sounds->isPlaying() && sounds->timeSamples() < 1200) {
            ++eatingSounds;
        }
    }
    const int eaten = static_cast<int>(counter->points.size());
    int score = 0;
    for (const int points : counter->points) {
        score += points;
    }
    // Candies worth 10, 20 or 30; about one release every 0.65 s, two in four of them candies.
    EXPECT_GE(eaten, 20) << "score " << score << ", candies seen " << seen.size();
    EXPECT_GE(score, 10 * eaten);
    EXPECT_LE(score, 30 * eaten);
    EXPECT_LT(passed, eaten) << "most candies are caught";
    EXPECT_GT(eatingSounds, eaten / 2) << "and each is eaten with its sound";
    EXPECT_GT(counter->lives, 0) << "chasing candies, the player runs into obstacles too";
}

}  // namespace

namespace {

// Until the game's own screens arrive, the field has a way back: the back button and the back
// key both leave for the main scene through the ad transition.
TEST_F(DropSceneTest, TheBackButtonAndTheBackKeyLeaveForTheMainScene) {
    engine().scenes().Register("AdsScene", [](engine::Scene&) {});
    for (const bool button : {true, false}) {
        SCOPED_TRACE(button ? "the back button" : "the back key");
        engine().scenes().LoadSceneNow(pelko::kDropScene);
        driver.Step(2);
        pelko::DataManager::Manager().nextScene.clear();
        if (button) {
            const auto* back = engine().Find("BackButton");
            ASSERT_NE(back, nullptr);
            ASSERT_TRUE(back->GetComponent<engine::ui::Image>()->sprite.has_value());
            driver.Tap(back->GetComponent<engine::ui::RectTransform>()->ScreenRect().center());
        } else {
            driver.PressBack();
        }
        driver.Step(3);
        EXPECT_EQ(engine().scenes().activeName(), "AdsScene");
        EXPECT_EQ(pelko::DataManager::Manager().nextScene, "TalkingScene");
    }
}

}  // namespace
