// The spawner's difficulty with a seeded generator: the release interval and speed for the
// points scored, lives taking part of it back, the first interval of a new game, the stop
// passed on to the objects, and the field following the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "drop_fixture.h"
#include "games/drop/drop_checks.h"
#include "games/drop/spawneable.h"
#include "games/drop/spawner.h"

namespace {

using drop_testing::DropTest;
using pelko::Spawner;

// Reports the speed each released object was given, once it goes live.
class SpeedProbe : public engine::Component {
  public:
    // Borrowed from the fixture. Start writes through it unchecked, so the template has to set it
    // right after adding the component.
    std::vector<float>* speeds = nullptr;

  protected:
    void Start() override {
        speeds->push_back(gameObject().GetComponent<pelko::Spawneable>()->velocity);
    }
};

class SpawnerTest : public DropTest {
  protected:
    SpawnerTest() {
        // A fixed seed repeats the same draws in each run, so the checks on how close they come to
        // a bound do not vary.
        engine().random().Reseed(20261223);
        spawner = &Object("Spawner").AddComponent<Spawner>();
        spawner->gameCamera = camera;
        spawner->transform().localPosition = {0.0f, 5.8f, 0.0f};
        spawner->spawneables = {
            std::make_shared<engine::Template>("Thing", [this](engine::GameObject& object) {
                object.AddComponent<pelko::Enemy>();  // listens once live, as every kind does
                object.AddComponent<SpeedProbe>().speeds = &speeds;
            })};
        driver.Step();
    }
    // The bounds of `draws` release intervals at difficulty puntos - puntosAcumulados.
    std::pair<float, float> Intervals(int puntos, int draws = 4000) {
        spawner->puntos = puntos;
        spawner->puntosAcumulados = 0;
        float low = 1e9f, high = -1e9f;
        for (int i = 0; i < draws; ++i) {
            // nextSpawn is a moment on the engine's clock, not a length. No step runs in this
            // loop, so the clock stands still and subtracting it gives the drawn interval.
            spawner->NextSpawn();
            const float interval = spawner->nextSpawn - engine().clock().time();
            low = std::min(low, interval);
            high = std::max(high, interval);
        }
        return {low, high};
    }
    Spawner* spawner = nullptr;
    std::vector<float> speeds;
};

TEST_F(SpawnerTest, TheReleaseIntervalShrinksWithThePoints) {
    struct Case {
        int d;
        float upper;
    };
    // Up to 1999 the upper bound falls by 0.00025 s a point: 1.2 - 1000 * 0.00025 = 0.95 and 1.2 -
    // 1999 * 0.00025 = 0.70025. At 2000 it drops to 0.2 in one jump, so the last two cases sit on
    // either side of that edge.
    for (const Case& c :
         {Case{0, 1.2f}, Case{1000, 0.95f}, Case{1999, 0.70025f}, Case{2000, 0.2f}}) {
        const auto [low, high] = Intervals(c.d);
        EXPECT_GE(low, 0.1f) << c.d;
        // The draws must also come close to their bounds. Spread evenly over the widest range, 0.1
        // to 1.2, about 36 of 4000 would land within 0.01 of each end.
        EXPECT_LT(low, 0.1f + 0.01f) << c.d;
        EXPECT_LE(high, c.upper + 1e-5f) << c.d;
        EXPECT_GT(high, c.upper - 0.01f) << c.d;
    }
}

TEST_F(SpawnerTest, SpeedAt800PointsIsFiveAndUpToThreeMore) {
    // Switched on by hand because StartSpawner would set puntos back to 0.
    spawner->isOn = true;
    spawner->puntos = 800;
    driver.StepFor(40.0f);
    // At 800 points an interval is 0.1 to 1.0 s, about 0.55 on average, so 40 s give some 70
    // releases to spread over the speeds.
    ASSERT_GT(speeds.size(), 40u);
    const auto [low, high] = std::minmax_element(speeds.begin(), speeds.end());
    EXPECT_GE(*low, 5.0f);
    EXPECT_LE(*high, 8.0f);
    EXPECT_LT(*low, 5.3f);
    EXPECT_GT(*high, 7.7f);
}

TEST_F(SpawnerTest, ALostLifeTakesHalfTheDifficultyBack) {
    struct Case {
        int puntos;
        int acumulados;
        int after;
    };
    auto& bus = pelko::EventManager::Manager();
    // The expected value is half of puntos less the old puntosAcumulados, in whole numbers: (1200
    // - 500) / 2 = 350, and 7 / 2 gives 3.
    for (const Case& c : {Case{1000, 0, 500}, Case{1200, 500, 350}, Case{7, 0, 3}}) {
        spawner->puntos = c.puntos;
        spawner->puntosAcumulados = c.acumulados;
        bus.Send(pelko::Evento::TAKE_LIFE);
        EXPECT_EQ(spawner->puntosAcumulados, c.after) << c.puntos << ", " << c.acumulados;
    }
    bus.Send(pelko::Evento::ADD_POINTS, engine::Payload{std::int32_t{30}});
    EXPECT_EQ(spawner->puntos, 37);
}

TEST_F(SpawnerTest, TheFirstIntervalOfANewGameUsesThatGamesPoints) {
    // A game that ended at 1990 points would allow at most 0.7025 s; a new game starts at 0.
    float longest = 0.0f;
    for (int i = 0; i < 400; ++i) {
        spawner->puntos = 1990;
        spawner->StartSpawner();
        longest = std::max(longest, spawner->nextSpawn - engine().clock().time());
    }
    EXPECT_EQ(spawner->puntos, 0);
    // 0.8 lies above the 0.7025 that 1990 points allow, so a longer interval proves the points
    // were cleared before the draw.
    EXPECT_GT(longest, 0.8f);
    EXPECT_LE(longest, 1.2f + 1e-5f);
}

TEST_F(SpawnerTest, AStopFreezesTheObjectsATenthLaterUnlessPlayResumes) {
    spawner->StartSpawner();
    // Longer than the longest first interval, 1.2 s, so at least one object is out.
    driver.StepFor(1.3f);
    ASSERT_FALSE(speeds.empty());
    auto* released = engine().FindObjectOfType<pelko::Spawneable>();
    ASSERT_NE(released, nullptr);

    // Restarted within the tenth: nothing freezes.
    auto& bus = pelko::EventManager::Manager();
    bus.Send(pelko::Evento::STOP_SPAWNER);
    driver.StepFor(0.05f);
    bus.Send(pelko::Evento::START_SPAWNER);
    // Now 0.25 s past the stop, well beyond the tenth, so a freeze still pending would have
    // struck.
    driver.StepFor(0.2f);
    EXPECT_TRUE(released->isMoving);

    bus.Send(pelko::Evento::STOP_SPAWNER);
    EXPECT_EQ(spawner->puntosAcumulados, 0);
    driver.StepFor(0.05f);
    EXPECT_TRUE(released->isMoving);
    driver.StepFor(0.1f);
    EXPECT_FALSE(released->isMoving);
    const glm::vec3 frozenAt = released->transform().position();
    const std::size_t count = speeds.size();
    driver.StepFor(2.0f);
    EXPECT_EQ(released->transform().position(), frozenAt) << "it stays until destroyed";
    EXPECT_EQ(speeds.size(), count) << "and nothing more is released";
    bus.Send(pelko::Evento::DESTROY_SPAWNEABLE);
    driver.Step();
    EXPECT_EQ(engine().FindObjectOfType<pelko::Spawneable>(), nullptr);
}

TEST_F(SpawnerTest, ReleasesAlongTheTopFollowTheWindowAndCrossTheField) {
    // Half the view is 5 units high, so half its width is 5 / 960 * 540 = 2.8125, and 0.2 kept
    // free at the side leaves 2.6125.
    EXPECT_FLOAT_EQ(spawner->maxPointToAppear, 5.0f / 960.0f * 540.0f - 0.2f);
    EXPECT_FLOAT_EQ(spawner->to, -7.5f);
    driver.SetScreenSize(1920, 1080);
    driver.Step();
    EXPECT_FLOAT_EQ(spawner->maxPointToAppear, 5.0f / 1080.0f * 1920.0f - 0.2f);
    EXPECT_FLOAT_EQ(spawner->minPointToAppear, -spawner->maxPointToAppear);

    // With no spread an object falls straight down and is gone below -1.5 h.
    spawner->isRotable = false;
    spawner->increaseVelocity = false;
    spawner->isOn = true;
    spawner->nextSpawn = 0.0f;
    driver.Step();
    spawner->isOn = false;
    auto* thing = engine().FindObjectOfType<pelko::Spawneable>();
    ASSERT_NE(thing, nullptr);
    // The object is destroyed further down; the handle can still be asked then, when the pointer
    // may no longer be used.
    const engine::ObjectHandle handle = thing->gameObject().handle();
    const float x = thing->transform().position().x;
    EXPECT_LE(std::abs(x), spawner->maxPointToAppear);
    driver.StepFor(3.0f);
    ASSERT_TRUE(handle.IsAlive());
    EXPECT_FLOAT_EQ(thing->transform().position().x, x);
    // 3 s at 3 units a second take it from 5.8 to -3.2, and 0.06 allows for 0.02 s of motion. Two
    // more seconds would bring it to -9.2, past the limit of -7.5.
    EXPECT_NEAR(thing->transform().position().y, 5.8f - 3.0f * 3.0f, 0.06f);
    driver.StepFor(2.0f);
    EXPECT_FALSE(handle.IsAlive());
}

TEST_F(SpawnerTest, ASpawnerWithoutTemplatesIsSwitchedOffWhenItsSceneIsBuilt) {
    auto& empty = Object("Empty").AddComponent<Spawner>();
    EXPECT_FALSE(pelko::drop::RequireItems(empty, empty.spawneables.size(), "templates"));
    EXPECT_FALSE(empty.enabled());
    EXPECT_TRUE(logs.Contains("Drop: Empty has no templates; it is switched off"));
    EXPECT_TRUE(pelko::drop::RequireItems(*spawner, spawner->spawneables.size(), "templates"));
    EXPECT_TRUE(spawner->enabled());
    empty.StartSpawner();
    driver.StepFor(2.0f);
    EXPECT_TRUE(speeds.empty()) << "and releases nothing";
}

}  // namespace
