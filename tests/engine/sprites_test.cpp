// World-space sprites as they reach the render list, frame animation, screen-to-world points,
// templates and continuous particle emission.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>

#include "engine/animation/sprite_animator.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/scene_view.h"
#include "engine/render/sprite_renderer.h"
#include "engine/templates.h"
#include "support/headless_test.h"

namespace {

// The picture covers a quarter of the sheet's width and half its height with 100 x 50 pixels, so
// one texel is 0.25 / 100 = 0.0025 wide and 0.5 / 50 = 0.01 high in texture coordinates. The
// half-texel inset expected further down, 0.00125 and 0.5 - 0.005 = 0.495, follows from these
// numbers.
engine::ui::Sprite Picture(const std::string& name, float x = 0.0f) {
    return {name, "sheet.png", {x, 0.0f}, {x + 0.25f, 0.5f}, {100.0f, 50.0f}};
}

class SpritesTest : public testing_support::HeadlessTest {
  protected:
    SpritesTest() {
        camera = &Object("Main Camera").AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5.0f;
        // Ten units back from the z = 0 plane the sprites stand on; the depth of 10 in the screen
        // point test relies on this distance.
        camera->transform().localPosition = {0.0f, 0.0f, 10.0f};
    }
    engine::SpriteRenderer& Sprite(const std::string& name, int order) {
        auto& renderer = Object(name).AddComponent<engine::SpriteRenderer>();
        renderer.sprite = Picture(name);
        renderer.sortingOrder = order;
        return renderer;
    }
    engine::Camera* camera = nullptr;
};

TEST_F(SpritesTest, SpritesAreSizedFromTheirPixelsSortedByOrderAndMirrored) {
    auto& front = Sprite("front", 5);
    auto& back = Sprite("back", -3);
    auto& hidden = Sprite("hidden", 0);
    // A fully transparent sprite is left out of the render list, as is the one on the inactive
    // object below, so two of the four sprites remain.
    hidden.color.a = 0.0f;
    front.flipX = true;
    front.color = {1.0f, 1.0f, 1.0f, 0.5f};
    front.transform().localPosition = {1.0f, 2.0f, 0.0f};
    front.transform().localScale = {2.0f, 2.0f, 1.0f};
    Sprite("off", 1).gameObject().SetActive(false);

    engine::RenderList list;
    engine::AddSceneView(engine(), 0.5f, list);
    ASSERT_EQ(list.scene.sprites.size(), 2u);
    const engine::SpriteItem& first = list.scene.sprites[0];
    const engine::SpriteItem& second = list.scene.sprites[1];
    EXPECT_EQ(first.sortingOrder, -3);
    EXPECT_EQ(second.sortingOrder, 5);
    // 100 x 50 pixels at 100 to the unit, doubled, mirrored in x.
    EXPECT_FLOAT_EQ(second.model[0][0], -2.0f);
    // 50 pixels make 0.5 units, doubled by the scale to 1; y is not mirrored, so the sign stays
    // positive.
    EXPECT_FLOAT_EQ(second.model[1][1], 1.0f);
    // glm matrices are indexed by column first, so column 3 holds the translation and this is the
    // x position.
    EXPECT_FLOAT_EQ(second.model[3][0], 1.0f);
    EXPECT_FLOAT_EQ(second.color.a, 0.5f);
    // The picture's rectangle, half a texel in from each edge.
    EXPECT_FLOAT_EQ(second.uvMin.x, 0.00125f);
    EXPECT_FLOAT_EQ(second.uvMax.y, 0.495f);
    EXPECT_EQ(back.sprite.texture, first.texture);
}

TEST_F(SpritesTest, TheAnimatorPlaysItsStatesAndWritesNothingWhileDisabled) {
    auto& renderer = Sprite("player", 0);
    auto& animator = renderer.gameObject().AddComponent<engine::SpriteAnimator>();
    // "Idle" shows each picture for half a second and loops. "Eat" shows each for a quarter of a
    // second, ends after 0.5 s and hands over to "Idle".
    animator.states = {{"Idle", {Picture("idle_a"), Picture("idle_b")}, 0.5f, true, ""},
                       {"Eat", {Picture("eat_a"), Picture("eat_b")}, 0.25f, false, "Idle"}};
    driver.Step();
    EXPECT_EQ(renderer.sprite.name, "idle_a");
    driver.StepFor(0.55f);
    EXPECT_EQ(renderer.sprite.name, "idle_b");
    // Play puts the first picture of the state on the renderer at once, without waiting for a
    // frame.
    animator.Play("Eat");
    EXPECT_EQ(renderer.sprite.name, "eat_a");
    driver.StepFor(0.3f);
    EXPECT_EQ(renderer.sprite.name, "eat_b");
    // 0.6 s in total is past the 0.5 s that "Eat" lasts, so its next state has taken over.
    driver.StepFor(0.3f);
    EXPECT_EQ(animator.CurrentStateName(), "Idle") << "a state that ends goes on to its next";

    animator.SetEnabled(false);
    // Stands for other code that takes over the renderer; neither the passing of time nor a call
    // to Play may overwrite its picture while the animator is disabled.
    renderer.sprite = Picture("stunned");
    driver.StepFor(2.0f);
    EXPECT_EQ(renderer.sprite.name, "stunned");
    animator.Play("Eat");
    EXPECT_EQ(renderer.sprite.name, "stunned");
    animator.SetEnabled(true);
    driver.Step();
    // The "Eat" asked for while disabled is not picked up: once enabled, the animator shows "Idle"
    // from its first picture.
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_EQ(renderer.sprite.name, "idle_a");
    animator.Play("Nope");
    const auto lines = logs.Lines();
    // Looks for a part of the line, so the test does not depend on the wording around it.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("has no state \"Nope\"") != std::string::npos;
    }));
}

TEST_F(SpritesTest, AScreenPointBecomesTheWorldPointUnderIt) {
    camera->transform().localPosition = {1.0f, -2.0f, 10.0f};
    struct Case {
        glm::vec2 screen;
        glm::vec2 world;
    };
    // 540 x 960 pixels: the view spans 5.625 x 10 units around the camera.
    for (const Case& c :
         {Case{{270.0f, 480.0f}, {1.0f, -2.0f}}, Case{{0.0f, 0.0f}, {-1.8125f, -7.0f}},
          Case{{540.0f, 960.0f}, {3.8125f, 3.0f}}}) {
        // The z of the screen point is the distance in front of the camera. Pixel (0, 0) is the
        // lower left corner: x = 1 - 5.625 / 2 = -1.8125 and y = -2 - 10 / 2 = -7.
        const glm::vec3 world = camera->ScreenToWorldPoint({c.screen, 10.0f}, {540.0f, 960.0f});
        EXPECT_NEAR(world.x, c.world.x, 1e-4f);
        EXPECT_NEAR(world.y, c.world.y, 1e-4f);
        EXPECT_NEAR(world.z, 0.0f, 1e-4f) << "10 units in front of the camera";
    }
}

// Remembers what `field` held when Awake ran, which tells whether the builder had finished by
// then.
class WakesWithField : public engine::Component {
  public:
    int field = 0;
    int seenInAwake = -1;

  protected:
    void Awake() override { seenInAwake = field; }
};

TEST_F(SpritesTest, ATemplateCopyWakesWithItsBuilderFieldsAtItsPlace) {
    const engine::Template stone("Stone", [](engine::GameObject& object) {
        object.tag = "Enemy";
        // The field is set after AddComponent has returned, so Awake has to be held back until the
        // builder is done; run any earlier, it would record 0 instead of 7.
        object.AddComponent<WakesWithField>().field = 7;
    });
    engine::GameObject& a = stone.Instantiate(engine(), {1.0f, 2.0f, 0.0f});
    engine::GameObject& b = stone.Instantiate(engine(), {-1.0f, 0.0f, 0.0f});
    EXPECT_EQ(a.name(), "Stone(Clone)");
    EXPECT_EQ(a.tag, "Enemy");
    EXPECT_EQ(a.GetComponent<WakesWithField>()->seenInAwake, 7);
    EXPECT_NE(a.GetComponent<WakesWithField>(), b.GetComponent<WakesWithField>());
    EXPECT_EQ(b.transform().position(), glm::vec3(-1.0f, 0.0f, 0.0f));
}

TEST_F(SpritesTest, ContinuousEmissionRunsUntilStop) {
    auto& stars = Object("Stars").AddComponent<engine::ParticleSystem>();
    // The two burst particles live 0.5 s like the others, so they are gone by the count at one
    // second and do not add to it.
    stars.burst = 2;
    stars.rateOverTime = 10.0f;
    stars.lifetime = 0.5f;
    stars.Play();
    driver.StepFor(1.0f);
    EXPECT_TRUE(stars.isEmitting());
    // Ten a second living half a second: about five out at any time.
    EXPECT_GE(stars.particleCount(), 4);
    EXPECT_LE(stars.particleCount(), 6);
    stars.Stop();
    EXPECT_TRUE(stars.isPlaying()) << "the ones out keep flying";
    // Longer than the 0.5 s lifetime, so even a particle emitted just before Stop has died, and
    // with the last one gone the system no longer counts as playing.
    driver.StepFor(0.6f);
    EXPECT_EQ(stars.particleCount(), 0);
    EXPECT_FALSE(stars.isPlaying());
}

}  // namespace
