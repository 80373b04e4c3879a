// The score bar's rules and the best score: three lives, one DEAD with the score, nothing
// after it; a final score is a new best only when it beats the stored one.
#include <gtest/gtest.h>

#include "core/data_manager.h"
#include "core/event_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "games/drop/best_score.h"
#include "games/drop/score_drop.h"
#include "support/headless_test.h"

namespace {

using pelko::EventManager;
using pelko::Evento;

// Stands in for the game object that would react to DEAD, keeping every score it is sent so that a
// second DEAD would show up as a second entry.
class DeadListener : public engine::Component {
  public:
    DeadListener() { Handles<&DeadListener::Dead>("Dead"); }
    std::vector<std::int32_t> scores;
    void Dead(std::int32_t score) { scores.push_back(score); }

  protected:
    void Awake() override { EventManager::Manager().Listen(this, Evento::DEAD); }
};

// Builds the score bar by hand from bare objects, without the scene, so its references and heart
// pictures have to be set here before the first step.
class ScoreDropTest : public testing_support::HeadlessTest {
  protected:
    ScoreDropTest() {
        dead = &Object("Game").AddComponent<DeadListener>();
        engine::GameObject& bar = Object("ScoreDrop");
        score = &bar.AddComponent<pelko::ScoreDrop>();
        score->puntuacionString = &Object("Score").AddComponent<engine::ui::Text>();
        // Goes through the addresses of the three pointers, so each life gets an Image of its own.
        for (engine::ui::Image** life : {&score->life1, &score->life2, &score->life3}) {
            *life = &Object("Life").AddComponent<engine::ui::Image>();
        }
        // Both hearts share one file and rectangle and differ only in name, which is what Shown
        // reads to tell them apart.
        score->vidaOn = {"heart_full", "Drop/drop.png", {0, 0}, {1, 1}, {160, 160}};
        score->vidaOff = {"heart_empty", "Drop/drop.png", {0, 0}, {1, 1}, {160, 160}};
        driver.Step();
        // Starts each test from a score of 0 and three full hearts.
        score->Restart();
    }
    static std::string Shown(const engine::ui::Image* life) {
        return life->sprite ? life->sprite->name : "";
    }
    DeadListener* dead = nullptr;
    pelko::ScoreDrop* score = nullptr;
};

// Hearts empty from life3 down to life1. The checks directly follow each Send with no step
// between, so the bar has to react within the call.
TEST_F(ScoreDropTest, TheThirdLostLifeEndsTheGameOnceWithItsScore) {
    auto& bus = EventManager::Manager();
    bus.Send(Evento::ADD_POINTS, engine::Payload{std::int32_t{30}});
    bus.Send(Evento::ADD_POINTS, engine::Payload{std::int32_t{10}});
    EXPECT_EQ(score->puntuacionString->text, "40");
    bus.Send(Evento::TAKE_LIFE);
    EXPECT_EQ(Shown(score->life3), "heart_empty");
    EXPECT_EQ(Shown(score->life2), "heart_full");
    bus.Send(Evento::TAKE_LIFE);
    EXPECT_TRUE(dead->scores.empty());
    bus.Send(Evento::TAKE_LIFE);
    EXPECT_EQ(dead->scores, std::vector<std::int32_t>{40});
    EXPECT_EQ(Shown(score->life1), "heart_empty");

    // An obstacle and a candy still falling during the freeze change nothing.
    bus.Send(Evento::TAKE_LIFE);
    // The score stays at 40 instead of reaching 60, and lives stays at 0 instead of going to -1.
    bus.Send(Evento::ADD_POINTS, engine::Payload{std::int32_t{20}});
    EXPECT_EQ(dead->scores.size(), 1u);
    EXPECT_EQ(score->lives, 0);
    EXPECT_EQ(score->puntuacionString->text, "40");

    score->Restart();
    EXPECT_EQ(score->puntuacionString->text, "0");
    EXPECT_EQ(Shown(score->life3), "heart_full");
    // Gives 20, not 60: Restart both clears the old score and lets points count again.
    bus.Send(Evento::ADD_POINTS, engine::Payload{std::int32_t{20}});
    EXPECT_EQ(score->puntuacion, 20);
}

TEST_F(ScoreDropTest, OnlyAScoreAboveTheBestIsStored) {
    auto& data = pelko::DataManager::Manager();
    // A score has to be above the best, and 0 does not beat a best that was never set.
    EXPECT_FALSE(pelko::drop::StoreIfBestScore(0)) << "a first game of 0 stores nothing";
    struct Case {
        int score;
        bool best;
        int stored;
    };
    // The order matters, as each case starts from what the one before stored: 120 is a first best,
    // an equal 120 is refused, 121 replaces it, and 50 leaves 121 in place.
    for (const Case& c : {Case{120, true, 120}, Case{120, false, 120}, Case{121, true, 121},
                          Case{50, false, 121}}) {
        EXPECT_EQ(pelko::drop::StoreIfBestScore(c.score), c.best) << c.score;
        EXPECT_EQ(data.GetInt(pelko::DataField::BEST_SCORE), c.stored) << c.score;
    }
}

}  // namespace
