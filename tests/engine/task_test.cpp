/*
 * Runs coroutines on a live engine and checks when they resume and when they are dropped. Runner's
 * coroutines append a line to `steps` at each stage, so a test starts one through StartCoroutine,
 * advances frames with the driver and compares the list. Tasks belong to the component that
 * started them, and several tests use a weak_ptr to see that a dropped task also frees what its
 * coroutine frame held.
 */
#include "engine/task.h"

#include <gmock/gmock.h>

#include <thread>

#include "engine/engine.h"
#include "support/headless_test.h"

namespace {

class Runner : public engine::Component {
  public:
    std::vector<std::string> steps;
    bool flag = false;

    engine::Task Frames() {
        steps.push_back("begin");
        co_await engine::NextFrame{};
        steps.push_back("frame 1");
        co_await engine::NextFrame{};
        steps.push_back("frame 2");
    }
    engine::Task Seconds(float seconds) {
        co_await engine::WaitSeconds{seconds};
        steps.push_back("waited");
    }
    engine::Task Until() {
        // Captures `this` rather than a copy of the flag, so each check reads its current value.
        auto flagged = [this] { return flag; };
        co_await engine::WaitUntil(flagged);
        steps.push_back("flag");
    }
    engine::Task Child() {
        steps.push_back("child begin");
        co_await engine::WaitSeconds{0.5f};
        steps.push_back("child end");
    }
    engine::Task Parent() {
        co_await Child();
        steps.push_back("parent after child");
    }
};

class TaskTest : public testing_support::HeadlessTest {
  protected:
    // The fixture's base is constructed before this member, so Object can already be called here.
    Runner& runner = Object("runner").AddComponent<Runner>();
};

TEST_F(TaskTest, ATaskRunsToItsFirstWaitAtOnceThenOncePerFrame) {
    const engine::TaskId id = runner.StartCoroutine(runner.Frames());
    EXPECT_THAT(runner.steps, testing::ElementsAre("begin"));
    EXPECT_TRUE(engine().tasks().IsRunning(id));
    driver.Step();
    EXPECT_THAT(runner.steps, testing::ElementsAre("begin", "frame 1"));
    // The second wait was the last, so this frame runs the body to its end and the task leaves the
    // list.
    driver.Step();
    EXPECT_FALSE(engine().tasks().IsRunning(id));
    EXPECT_EQ(engine().tasks().taskCount(), 0u);
}

TEST_F(TaskTest, GameTimeWaitsFollowTheTimeScale) {
    struct Case {
        float timeScale;
        int framesOfTenthSecond;
        bool waited;
    };
    // Ten frames of 0.1 s make 1 s of game time at full scale but 0.5 s at half scale, which needs
    // twenty. At scale 0 game time stands still, and even 600 frames do not end the wait.
    for (const Case& c : {Case{1.0f, 10, true}, Case{1.0f, 9, false}, Case{0.5f, 10, false},
                          Case{0.5f, 20, true}, Case{0.0f, 600, false}}) {
        runner.steps.clear();
        // A case that expects no end leaves its task waiting; without this it could write "waited"
        // into the next case.
        runner.StopAllCoroutines();
        engine().clock().SetTimeScale(c.timeScale);
        runner.StartCoroutine(runner.Seconds(1.0f));
        // 0.1 s frames land exactly on the due time only through rounding; nudge past it.
        driver.Step(c.framesOfTenthSecond, 0.1f + 1e-5f);
        EXPECT_EQ(!runner.steps.empty(), c.waited)
            << "scale " << c.timeScale << " after " << c.framesOfTenthSecond << " frames";
    }
}

TEST_F(TaskTest, ZeroWaitsAndPredicatesLastAtLeastOneFrame) {
    runner.StartCoroutine(runner.Seconds(0.0f));
    runner.flag = true;
    runner.StartCoroutine(runner.Until());
    EXPECT_TRUE(runner.steps.empty());
    driver.Step();
    // Both end in the same frame, and the test does not fix which goes first.
    EXPECT_THAT(runner.steps, testing::UnorderedElementsAre("waited", "flag"));
}

TEST_F(TaskTest, AnAwaitedChildRunsToItsEndBeforeTheParentGoesOn) {
    runner.StartCoroutine(runner.Parent());
    EXPECT_THAT(runner.steps, testing::ElementsAre("child begin"));
    // 0.45 s is short of the child's 0.5 s wait, and the 0.1 s below takes it past. The child's
    // end and the parent's next step then fall within the same stretch.
    driver.StepFor(0.45f);
    EXPECT_THAT(runner.steps, testing::ElementsAre("child begin"));
    driver.StepFor(0.1f);
    EXPECT_THAT(runner.steps,
                testing::ElementsAre("child begin", "child end", "parent after child"));
}

TEST_F(TaskTest, TasksEndWithTheirOwnerOrItsActivation) {
    runner.StartCoroutine(runner.Seconds(1.0f));
    runner.gameObject().SetActive(false);
    EXPECT_EQ(engine().tasks().taskCount(), 0u) << "deactivating the owner ends its tasks";
    runner.gameObject().SetActive(true);

    // A task that holds a resource releases it when its owner is destroyed mid-wait.
    auto resource = std::make_shared<int>(1);
    std::weak_ptr<int> watch = resource;
    // The resource comes in as a parameter because parameters are moved into the coroutine frame
    // and live as long as it does, while captures stay in the lambda object.
    auto holder = [](std::shared_ptr<int> held) -> engine::Task {
        co_await engine::WaitSeconds{100.0f};
        ++*held;
    };
    // Moved in, so the test keeps no reference and `watch` expires exactly when the task lets go.
    runner.StartCoroutine(holder(std::move(resource)));
    EXPECT_FALSE(watch.expired());
    engine().Destroy(runner.gameObject());
    driver.Step();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(engine().tasks().taskCount(), 0u);
}

TEST_F(TaskTest, APredicateHoldingSharedStateIsReleasedOnceWhenItsOwnerGoes) {
    auto state = std::make_shared<int>(0);
    std::weak_ptr<int> watch = state;
    auto waiter = [](std::shared_ptr<int> shared) -> engine::Task {
        // The predicate holds a second reference beside the parameter, so `watch` expires only if
        // both are released.
        auto ready = [shared] { return *shared > 0; };
        co_await engine::WaitUntil(ready);
    };
    runner.StartCoroutine(waiter(state));
    // Gives up the test's own reference; from here the waiting task alone keeps the state alive.
    state.reset();
    driver.Step(2);
    EXPECT_FALSE(watch.expired());
    engine().Destroy(runner.gameObject());
    driver.Step();
    EXPECT_TRUE(watch.expired());
}

TEST_F(TaskTest, AParentWaitingOnAChildEndsWithItsOwner) {
    auto state = std::make_shared<int>(0);
    std::weak_ptr<int> watch = state;
    auto child = [](std::shared_ptr<int> shared) -> engine::Task {
        co_await engine::WaitSeconds{10.0f};
        ++*shared;
    };
    auto parent = [&child](std::shared_ptr<int> shared) -> engine::Task {
        // Parent and child each hold a reference in their own frame, so both frames must be
        // destroyed for `watch` to expire.
        co_await child(shared);
        ++*shared;
    };
    runner.StartCoroutine(parent(std::move(state)));
    driver.Step(2);
    engine().Destroy(runner.gameObject());
    driver.Step();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(engine().tasks().taskCount(), 0u);
}

TEST_F(TaskTest, ATaskMayStopItselfAndStartOthers) {
    engine::TaskId self = 0;
    auto stopper = [&]() -> engine::Task {
        // The body runs up to its first wait inside StartCoroutine, before `self` is assigned.
        // Waiting a frame makes sure StopCoroutine below gets the real id and not 0.
        co_await engine::NextFrame{};
        runner.StartCoroutine(runner.Frames());
        runner.StopCoroutine(self);
        co_await engine::NextFrame{};
        runner.steps.push_back("never");
    };
    self = runner.StartCoroutine(stopper());
    // The first frame starts Frames and stops the stopper; the other two cover the two waits of
    // Frames.
    driver.Step(3);
    EXPECT_THAT(runner.steps, testing::ElementsAre("begin", "frame 1", "frame 2"));
}

TEST_F(TaskTest, DelayedCallsRunOnceWhenDueAndNotAfterCancel) {
    int calls = 0;
    runner.Invoke([&] { ++calls; }, 0.25f);
    driver.StepFor(0.2f);
    EXPECT_EQ(calls, 0);
    // 0.3 s in total is past the 0.25 s delay; the further second shows that the call does not
    // repeat.
    driver.StepFor(0.1f);
    EXPECT_EQ(calls, 1);
    driver.StepFor(1.0f);
    EXPECT_EQ(calls, 1);

    runner.Invoke([&] { ++calls; }, 0.1f);
    runner.CancelInvoke();
    driver.StepFor(0.5f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TaskTest, WorkPostedFromAnotherThreadRunsOnTheNextFrame) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    std::thread poster(
        [&] { engine().mainLoop().Post([&] { ranOn = std::this_thread::get_id(); }); });
    // The join makes sure the work has been posted before the next line, and that `ranOn` is not
    // read while the other thread runs. A default id stands for no thread, so equality means the
    // work has not run yet.
    poster.join();
    EXPECT_EQ(ranOn, std::thread::id{});
    driver.Step();
    EXPECT_EQ(ranOn, mainThread);
}

}  // namespace
