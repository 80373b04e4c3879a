// Cross-fades: over a transition's duration the state being left fades out as the new one
// fades in, the model shows the blend of both clips, and an instant transition snaps.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/model/model_instance.h"
#include "support/headless_test.h"

namespace {

// One node and two clips that hold it at x = 0 ("Left") and x = 1 ("Right").
std::shared_ptr<engine::Model> TwoPlaces() {
    auto model = std::make_shared<engine::Model>();
    model->nodes.push_back({"Bone", -1, {}, {}, {1, 0, 0, 0}, {1, 1, 1}, -1, -1});
    model->roots = {0};
    // Both keys of a clip hold the same x, so the pose does not depend on how far the clip has
    // played. The bone's x in a blend therefore equals the weight of "Right", and the tests can
    // compare the two directly.
    for (float x : {0.0f, 1.0f}) {
        engine::AnimationClip clip;
        clip.name = x == 0.0f ? "Left" : "Right";
        clip.duration = 1.0f;
        // Two key times share six values, three for each key.
        clip.channels.push_back({0,
                                 engine::AnimationChannel::Path::Translation,
                                 engine::Interpolation::Linear,
                                 {0.0f, 1.0f},
                                 {x, 0, 0, x, 0, 0},
                                 3});
        model->clips.push_back(std::move(clip));
    }
    return model;
}

class CrossFadeTest : public testing_support::HeadlessTest {
  protected:
    // Call this before using the pointers below. The duration is in seconds and goes to the only
    // transition, the one the "Go" trigger takes to "B".
    void Build(float duration) {
        auto graph = std::make_shared<engine::AnimatorController>();
        engine::AnimatorLayer layer;
        layer.defaultState = "A";
        layer.states = {{"A", 1.0f, {}, "Left", 1.0f, true}, {"B", 1.0f, {}, "Right", 1.0f, true}};
        layer.transitions = {{"", "B", "Go", {}, {}, duration}};
        graph->layers.push_back(std::move(layer));
        auto& object = Object("Figure");
        animator = &object.AddComponent<engine::Animator>();
        animator->controller = graph;
        instance = &object.AddComponent<engine::ModelInstance>();
        instance->model = TwoPlaces();
        // The model has to be set first, because this builds the nodes that Node("Bone") later
        // finds.
        instance->Instantiate();
        // One frame lets the animator enter "A", so that a later trigger has a state to fade from.
        driver.Step(1, 0.1f);
    }
    // Both point at components of the "Figure" object and stay null until Build has run.
    engine::Animator* animator = nullptr;
    engine::ModelInstance* instance = nullptr;
};

TEST_F(CrossFadeTest, TheWeightsRunOverTheTransitionsDuration) {
    Build(0.4f);
    animator->SetTrigger("Go");
    driver.Step(1, 0.1f);
    ASSERT_EQ(animator->CurrentStateName(), "B")
        << "the state changes at once; only the pose fades";
    // The frame that takes the transition still shows weight 0. Each later frame adds 0.1 / 0.4 =
    // 0.25, so the fourth step of this loop brings the weight to 1 and ends the fade.
    for (const float expected : {0.0f, 0.25f, 0.5f, 0.75f}) {
        const engine::Animator::Blend blend = animator->CurrentBlend();
        EXPECT_EQ(blend.from, "A");
        EXPECT_EQ(blend.to, "B");
        EXPECT_NEAR(blend.weight, expected, 1e-4f);
        EXPECT_NEAR(instance->Node("Bone")->transform().localPosition.x, expected, 1e-4f)
            << "the pose is the blend of the two clips";
        driver.Step(1, 0.1f);
    }
    EXPECT_EQ(animator->CurrentBlend().weight, 1.0f);
    EXPECT_TRUE(animator->CurrentBlend().from.empty()) << "the fade is over";
    EXPECT_NEAR(instance->Node("Bone")->transform().localPosition.x, 1.0f, 1e-4f);
}

TEST_F(CrossFadeTest, AnInstantTransitionSnaps) {
    Build(0.0f);
    animator->SetTrigger("Go");
    driver.Step(1, 0.1f);
    // The frame that would show weight 0 in a timed fade already shows the full weight here, and
    // the bone stands at the new place without passing through values in between.
    EXPECT_EQ(animator->CurrentBlend().weight, 1.0f);
    EXPECT_NEAR(instance->Node("Bone")->transform().localPosition.x, 1.0f, 1e-4f);
}

}  // namespace
