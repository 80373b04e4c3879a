/*
 * Checks how the scene manager swaps scenes, seen through the journal that a Probe in each scene
 * writes its callbacks to. The fixture registers two builders, "First" and "Second", and loads
 * "First" at once, so each test starts from a live scene. The tests then request a load and step
 * the driver, because the active name does not change until frames have run.
 */
#include <gmock/gmock.h>

#include "engine/engine.h"
#include "probe.h"
#include "support/headless_test.h"

namespace {

using testing_support::Journal;
using testing_support::Probe;

class SceneLoadingTest : public testing_support::HeadlessTest {
  protected:
    SceneLoadingTest() {
        for (const char* name : {"First", "Second"}) {
            // `name` is captured by value as a pointer to a string literal, so it stays valid when
            // the builder runs long after this loop has ended.
            engine().scenes().Register(name, [this, name](engine::Scene& scene) {
                scene.CreateObject(std::string(name) + "Root").AddComponent<Probe>(journal, name);
            });
        }
        engine().scenes().LoadSceneNow("First");
    }
};

TEST_F(SceneLoadingTest, LoadSceneReplacesTheSceneAtTheEndOfTheFrame) {
    driver.Step();
    engine().scenes().LoadScene("Second");
    EXPECT_EQ(engine().scenes().activeName(), "First");
    // Drops what "First" logged while starting up, so the list below holds a single frame.
    journal.clear();
    driver.Step();
    EXPECT_EQ(engine().scenes().activeName(), "Second");
    // "First" still gets its Update in this frame, since the swap comes after the updates.
    EXPECT_THAT(journal, testing::ElementsAre("First.Update", "First.OnDisable", "First.OnDestroy",
                                              "Second.Awake", "Second.OnEnable"));
    EXPECT_EQ(engine().Find("FirstRoot"), nullptr);
}

TEST_F(SceneLoadingTest, BackgroundLoadIsDoneAFrameLater) {
    auto operation = engine().scenes().LoadSceneAsync("Second");
    ASSERT_NE(operation, nullptr);
    driver.Step();
    EXPECT_FALSE(operation->isDone);
    EXPECT_EQ(engine().scenes().activeName(), "First");
    driver.Step();
    EXPECT_TRUE(operation->isDone);
    EXPECT_EQ(engine().scenes().activeName(), "Second");
}

TEST_F(SceneLoadingTest, KeptObjectsSurviveLoadsWithTheirChildren) {
    auto& keeper = engine().CreateObject("Keeper");
    auto& child = engine().CreateObject("KeeperChild", &keeper);
    child.AddComponent<Probe>(journal, "kept");
    engine().DontDestroyOnLoad(child);  // keeps the whole root
    engine().scenes().LoadScene("Second");
    driver.Step(2);
    EXPECT_EQ(engine().Find("Keeper"), &keeper);
    // One update for each of the two frames, including the one in which the scenes were swapped.
    EXPECT_EQ(child.GetComponent<Probe>()->updates, 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "kept.OnDestroy"), 0);
}

TEST_F(SceneLoadingTest, AnUnknownSceneIsRefusedWithALogLine) {
    EXPECT_FALSE(engine().scenes().LoadScene("Nowhere"));
    EXPECT_EQ(engine().scenes().LoadSceneAsync("Nowhere"), nullptr);
    // One line from each of the two refused calls.
    EXPECT_EQ(logs.Count("Scene \"Nowhere\" is not registered; load ignored"), 2);
    driver.Step();
    EXPECT_EQ(engine().scenes().activeName(), "First");
}

}  // namespace
