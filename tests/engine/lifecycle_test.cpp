/*
 * Drives a headless engine frame by frame and checks when components get their hooks, when objects
 * die and how the hierarchy affects both. Most tests attach a Probe, step the driver and compare
 * the shared journal with the expected hooks in order. Awake and OnEnable run as soon as a
 * component is added to an active object, while Start and Update wait for a step, so what is done
 * before and after each step matters.
 */
#include <gmock/gmock.h>

#include "engine/engine.h"
#include "probe.h"
#include "support/headless_test.h"

namespace {

using testing::ElementsAre;
using testing_support::Journal;
using testing_support::Probe;

using LifecycleTest = testing_support::HeadlessTest;

TEST_F(LifecycleTest, HooksRunInOrderAndStartPrecedesTheFirstUpdate) {
    auto& a = Object("a").AddComponent<Probe>(journal, "a");
    Object("b").AddComponent<Probe>(journal, "b");
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"));

    journal.clear();
    driver.Step();
    // Both Starts come before either Update, so in its first Update a component can rely on the
    // others added before that frame having started.
    EXPECT_THAT(journal, ElementsAre("a.Start", "b.Start", "a.Update", "b.Update"));
    driver.Step(2);
    EXPECT_EQ(a.updates, 3);
}

TEST_F(LifecycleTest, ABatchLetsFieldsBeSetBeforeAwake) {
    struct Reader : engine::Component {
        int field = 0;
        // Starts at -1 so that an Awake that has not run can be told from one that ran and saw the
        // default field value 0.
        int seenInAwake = -1;
        void Awake() override { seenInAwake = field; }
    };
    Reader* reader = nullptr;
    {
        // Awake is held back while the batch object lives and runs when it leaves this scope. The
        // checks inside and after the braces depend on that.
        auto batch = engine().DeferAwake();
        reader = &Object().AddComponent<Reader>();
        reader->field = 7;
        EXPECT_EQ(reader->seenInAwake, -1);
    }
    EXPECT_EQ(reader->seenInAwake, 7);
}

TEST_F(LifecycleTest, AnInactiveObjectWakesWhenFirstActivatedAndStopsUpdating) {
    auto& parent = Object("parent");
    // The parent goes inactive before the child exists, so the child never has an active moment in
    // which Awake could run.
    parent.SetActive(false);
    auto& child = engine().CreateObject("child", &parent);
    auto& probe = child.AddComponent<Probe>(journal, "c");
    driver.Step();
    EXPECT_TRUE(journal.empty()) << "an object under an inactive parent is asleep";

    parent.SetActive(true);
    driver.Step();
    EXPECT_THAT(journal, ElementsAre("c.Awake", "c.OnEnable", "c.Start", "c.Update"));

    journal.clear();
    parent.SetActive(false);
    driver.Step();
    EXPECT_THAT(journal, ElementsAre("c.OnDisable"));
    // Still 1: the step after the parent was switched off ran no Update.
    EXPECT_EQ(probe.updates, 1);
}

TEST_F(LifecycleTest, DisabledComponentsSkipUpdateButObjectStaysActive) {
    auto& probe = Object().AddComponent<Probe>(journal, "p");
    driver.Step();
    probe.SetEnabled(false);
    driver.Step(3);
    EXPECT_EQ(probe.updates, 1);
    probe.SetEnabled(true);
    driver.Step();
    EXPECT_EQ(probe.updates, 2);
    // Once when it was added and once when it was enabled again.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "p.OnEnable"), 2);
}

TEST_F(LifecycleTest, DestroyIsSweptAtTheEndOfTheFrameAndHandlesTellIt) {
    auto& parent = Object("parent");
    auto& child = engine().CreateObject("child", &parent);
    child.AddComponent<Probe>(journal, "c");
    // Handles are taken now because the references to the object and its probe dangle once the
    // step has swept them.
    const engine::ObjectHandle parentHandle = parent.handle();
    const engine::ComponentHandle probeHandle = child.GetComponent<Probe>()->handle();

    engine().Destroy(parent);
    EXPECT_TRUE(parentHandle.IsAlive()) << "destruction waits for the end of the frame";
    // The mark reaches the child at once, although only the parent was passed to Destroy.
    EXPECT_TRUE(parent.destroyPending());
    EXPECT_TRUE(child.destroyPending());
    driver.Step();
    EXPECT_FALSE(parentHandle.IsAlive());
    EXPECT_EQ(parentHandle.Get(), nullptr);
    EXPECT_FALSE(probeHandle.IsAlive());
    EXPECT_EQ(journal.back(), "c.OnDestroy");
    EXPECT_EQ(engine().componentCount(), 0u);
}

TEST_F(LifecycleTest, ObjectsDestroyedDuringOnDestroyAreSweptTooAndOnlyOnce) {
    struct Chain : engine::Component {
        engine::GameObject* next = nullptr;
        int* destroyed = nullptr;
        // Counts each call and may ask for another destruction while the sweep is running. The
        // counter is dereferenced without a check, so it must be set before the frame ends.
        void OnDestroy() override {
            ++*destroyed;
            if (next != nullptr) {
                engine().Destroy(*next);
            }
        }
    };
    int destroyed = 0;
    auto& last = Object("last");
    last.AddComponent<Chain>().destroyed = &destroyed;
    auto& first = Object("first").AddComponent<Chain>();
    first.destroyed = &destroyed;
    first.next = &last;
    // Asked for twice, yet first is destroyed once. Its OnDestroy then adds last, which the same
    // step still sweeps, giving 1 + 1 = 2.
    engine().Destroy(first.gameObject());
    engine().Destroy(first.gameObject());
    driver.Step();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(engine().Find("last"), nullptr);
}

TEST_F(LifecycleTest, PauseAndResumeReachActiveComponentsAndPauseStopsFrames) {
    auto& probe = Object().AddComponent<Probe>(journal, "p");
    driver.Step();
    driver.Pause();
    driver.Step(5);
    EXPECT_EQ(probe.updates, 1) << "no frame runs while the app is in the background";
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "p.Pause"), 1);
    // Read after the five ignored steps: the clock must go on from here by a single 1/60 s frame,
    // without making up for the pause.
    const float pausedAt = engine().clock().time();
    driver.Resume();
    driver.Step();
    EXPECT_EQ(journal.back(), "p.Update");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "p.Resume"), 1);
    EXPECT_FLOAT_EQ(engine().clock().time(), pausedAt + 1.0f / 60.0f);
}

TEST_F(LifecycleTest, HierarchyFindAndComponentLookups) {
    auto& root = Object("Canvas");
    auto& panel = engine().CreateObject("Panel", &root);
    auto& title = engine().CreateObject("Title", &panel);
    title.AddComponent<Probe>(journal, "t");
    // The path is relative to the object searched, so it leaves out the name Canvas.
    EXPECT_EQ(root.FindChild("Panel/Title"), &title);
    EXPECT_EQ(root.FindChild("Panel/Missing"), nullptr);
    EXPECT_NE(root.GetComponentInChildren<Probe>(), nullptr);
    EXPECT_NE(title.GetComponentInParent<engine::Component>(), nullptr);
    panel.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Probe>(), nullptr);
    EXPECT_NE(root.GetComponentInChildren<Probe>(true), nullptr);
    EXPECT_EQ(engine().Find("Title"), nullptr) << "Find sees active objects only";

    // Title was never switched off itself; only Panel above it was. Moving it under the active
    // root is enough to make it active and findable again.
    title.SetParent(&root);
    EXPECT_TRUE(title.activeInHierarchy());
    EXPECT_EQ(engine().Find("Title"), &title);
}

TEST_F(LifecycleTest, WorldTransformsFollowTheParent) {
    auto& parent = Object("parent");
    parent.transform().localPosition = {1.0f, 2.0f, 0.0f};
    parent.transform().localScale = glm::vec3(2.0f);
    auto& child = engine().CreateObject("child", &parent);
    child.transform().localPosition = {1.0f, 0.0f, 0.0f};
    // Parent position plus scale times local position: x = 1 + 2 x 1 = 3 and y = 2 + 2 x 0 = 2.
    const glm::vec3 world = child.transform().position();
    EXPECT_FLOAT_EQ(world.x, 3.0f);
    EXPECT_FLOAT_EQ(world.y, 2.0f);
    // The setter works backwards through the parent: local x = (5 - 1) / 2 = 2.
    child.transform().SetPosition({5.0f, 2.0f, 0.0f});
    EXPECT_FLOAT_EQ(child.transform().localPosition.x, 2.0f);
}

}  // namespace
