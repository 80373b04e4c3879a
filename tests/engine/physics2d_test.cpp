// 2D trigger contacts: found while the world steps, delivered after it to live objects only,
// each pair whole with its non-dynamic member first; bodies follow their transforms.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics2d/collider_2d.h"
#include "engine/physics2d/physics_2d_world.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "support/headless_test.h"

namespace {

// Writes each contact to the journal as "hearer < other", so one string shows both who was told
// and about whom. The journal pointer is used without a check and must be set before the first
// contact.
class Hears : public engine::Component, public engine::TriggerListener2D {
  public:
    std::vector<std::string>* journal = nullptr;
    std::function<void(engine::Collider2D&)> then;
    void OnTriggerEnter2D(engine::Collider2D& other) override {
        journal->push_back(gameObject().name() + " < " + other.gameObject().name());
        // Runs after the entry is written, so a reaction that destroys an object cannot lose the
        // record of the contact that caused it.
        if (then) {
            then(other);
        }
    }
};

class Physics2DTest : public testing_support::HeadlessTest {
  protected:
    // Makes a weightless circular trigger of radius 0.5 that records what it hears. At scale 1,
    // two such bodies overlap when their centres are less than 1 apart, and the positions in the
    // tests are chosen around that distance.
    Hears& Body(const std::string& name, engine::RigidbodyType2D type, glm::vec2 at) {
        engine::GameObject& object = Object(name);
        object.transform().localPosition = {at, 0.0f};
        auto& body = object.AddComponent<engine::Rigidbody2D>();
        body.bodyType = type;
        body.gravityScale = 0.0f;
        // Dynamic bodies are kept awake, as the tests let them rest for some frames and then move
        // other bodies onto them.
        body.sleepingAllowed = type != engine::RigidbodyType2D::Dynamic;
        auto& collider = object.AddComponent<engine::Collider2D>();
        collider.shape = engine::Collider2D::Shape::Circle;
        collider.radius = 0.5f;
        collider.isTrigger = true;
        auto& hears = object.AddComponent<Hears>();
        hears.journal = &journal;
        return hears;
    }
};

TEST_F(Physics2DTest, AnOverlapIsHeardOnceByBothTheNonDynamicMemberFirst) {
    // The dynamic body is made first, so the order comes from the body types.
    Hears& player = Body("player", engine::RigidbodyType2D::Dynamic, {0.0f, 0.0f});
    Hears& candy = Body("candy", engine::RigidbodyType2D::Kinematic, {3.0f, 0.0f});
    driver.Step(3);
    EXPECT_TRUE(journal.empty()) << "apart, nothing is heard";

    // From 3 apart to 0.6 apart, so the circles now overlap.
    candy.transform().localPosition = {0.6f, 0.0f, 0.0f};
    driver.Step(4);
    EXPECT_EQ(journal, (std::vector<std::string>{"candy < player", "player < candy"}))
        << "heard once while the overlap lasts";

    // Apart and together again: a new contact.
    candy.transform().localPosition = {3.0f, 0.0f, 0.0f};
    // These steps let the old contact end. Moving the player straight to the candy would continue
    // it instead of starting a new one.
    driver.Step(2);
    // Now about 0.54 from the candy, which adds one entry for each side: 2 + 2 = 4.
    player.transform().localPosition = {2.5f, 0.2f, 0.0f};
    driver.Step(2);
    EXPECT_EQ(journal.size(), 4u);

    // A scaled-down object no longer reaches.
    journal.clear();
    candy.transform().localPosition = {9.0f, 0.0f, 0.0f};
    driver.Step(2);
    // The radius shrinks to 0.05, so the two reach 0.55 together, less than the 0.9 between them.
    candy.transform().localScale = glm::vec3(0.1f);
    candy.transform().localPosition = {3.4f, 0.2f, 0.0f};  // 0.9 away: touches at scale 1 only
    driver.Step(2);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Physics2DTest, TwoBodiesThatAreNotDynamicNeverMeet) {
    // The centres are 0.3 apart, a clear overlap, so only the body types can explain the silence.
    Body("a", engine::RigidbodyType2D::Kinematic, {0.0f, 0.0f});
    Body("b", engine::RigidbodyType2D::Kinematic, {0.3f, 0.0f});
    driver.Step(3);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Physics2DTest, ADeliveryThatDestroysAnObjectSilencesItForTheRestOfTheStep) {
    // A handle is kept because the player is gone by the end of the test and a reference to it
    // would dangle.
    const engine::ObjectHandle player =
        Body("player", engine::RigidbodyType2D::Dynamic, {0.0f, 0.0f}).gameObject().handle();
    Hears& first = Body("first", engine::RigidbodyType2D::Kinematic, {9.0f, 0.0f});
    Hears& second = Body("second", engine::RigidbodyType2D::Kinematic, {-9.0f, 0.0f});
    driver.Step(2);
    // Whichever obstacle is heard first ends the player; nobody hears of it afterwards.
    const auto endPlayer = [this](engine::Collider2D& other) {
        if (other.gameObject().name() == "player") {
            engine().Destroy(other.gameObject());
        }
    };
    first.then = endPlayer;
    second.then = endPlayer;
    // Both obstacles reach the player in the same step. They also overlap each other, 0.8 apart,
    // but neither is dynamic, so that pair adds no entry.
    first.transform().localPosition = {0.4f, 0.0f, 0.0f};
    second.transform().localPosition = {-0.4f, 0.0f, 0.0f};
    driver.Step(2);
    // Without the silencing there would be four entries. The obstacle is told before the player,
    // so its callback ends the player before the player's own turn and before the other obstacle's
    // contact.
    ASSERT_EQ(journal.size(), 1u) << testing::PrintToString(journal);
    EXPECT_EQ(journal[0].substr(journal[0].size() - 6), "player");
    EXPECT_FALSE(player.IsAlive());
}

TEST_F(Physics2DTest, ADisabledColliderLeavesTheWorld) {
    Body("player", engine::RigidbodyType2D::Dynamic, {0.0f, 0.0f});
    Hears& candy = Body("candy", engine::RigidbodyType2D::Kinematic, {5.0f, 0.0f});
    driver.Step(2);
    // Taken as a starting count, so the check below holds however many bodies the world has.
    const int bodies = engine::Physics2DWorld::Of(engine()).bodyCount();
    candy.gameObject().SetActive(false);
    // The body leaves as soon as the object is switched off; no step is needed.
    EXPECT_EQ(engine::Physics2DWorld::Of(engine()).bodyCount(), bodies - 1);
    candy.transform().localPosition = {0.0f, 0.0f, 0.0f};
    driver.Step(2);
    EXPECT_TRUE(journal.empty());
    // The candy was moved onto the player while inactive. Coming back, it is placed where its
    // transform is now, and the overlap counts as a new contact heard by both.
    candy.gameObject().SetActive(true);
    driver.Step(2);
    EXPECT_EQ(journal.size(), 2u);
}

}  // namespace
