// Particle bursts as they reach the renderer: stars spin and shrink, dust puffs grow and thin
// into the background; and the star mesh they are drawn with.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/scene_view.h"
#include "support/headless_test.h"

namespace {

// Gives each test a camera five units in front of the origin, where the particles are made, and a
// way to look at what would be drawn at any moment.
class ParticlesTest : public testing_support::HeadlessTest {
  protected:
    ParticlesTest() {
        camera = &Object("Main Camera").AddComponent<engine::Camera>();
        camera->background = {0.2f, 0.4f, 0.8f, 1.0f};
        camera->transform().localPosition = {0.0f, 0.0f, 5.0f};
    }
    // Builds a new list by value from the current state without stepping, so a test can keep an
    // early picture and compare it with a later one.
    engine::RenderList Render() {
        engine::RenderList list;
        engine::AddSceneView(engine(), 0.5f, list);
        return list;
    }
    // The first column of the model matrix is the rotated and scaled x axis. Rotation keeps its
    // length, so the length is the scale alone.
    static float ScaleOf(const engine::MeshItem& item) {
        return glm::length(glm::vec3(item.model[0]));
    }
    engine::Camera* camera = nullptr;
};

TEST_F(ParticlesTest, StarsSpinAtTheirOwnAnglesAndShrink) {
    auto& stars = Object("Stars").AddComponent<engine::ParticleSystem>();
    stars.shape = engine::ParticleSystem::Shape::Star;
    stars.burst = 3;
    stars.Play();
    driver.Step();
    const engine::RenderList early = Render();
    ASSERT_EQ(early.scene.meshes.size(), 3u);
    EXPECT_EQ(early.scene.meshes[0].mesh->name, "Star");
    // The normalized x axis shows which way a star is turned, whatever its size. A dot product
    // under 0.99 means the two directions are more than about 8 degrees apart.
    const glm::vec3 a = glm::normalize(glm::vec3(early.scene.meshes[0].model[0]));
    const glm::vec3 b = glm::normalize(glm::vec3(early.scene.meshes[1].model[0]));
    EXPECT_LT(glm::dot(a, b), 0.99f) << "the stars of one burst do not turn in step";
    // At 0.6 of the lifetime all three stars must still be there, smaller than before. The full
    // lifetime stepped further below takes them past their end, and nothing is emitted in their
    // place.
    driver.StepFor(stars.lifetime * 0.6f);
    const engine::RenderList later = Render();
    ASSERT_EQ(later.scene.meshes.size(), 3u);
    EXPECT_LT(ScaleOf(later.scene.meshes[0]), ScaleOf(early.scene.meshes[0]));
    const glm::vec3 turned = glm::normalize(glm::vec3(later.scene.meshes[0].model[0]));
    EXPECT_LT(glm::dot(a, turned), 0.99f) << "and each keeps spinning";
    driver.StepFor(stars.lifetime);
    EXPECT_TRUE(Render().scene.meshes.empty());
}

TEST_F(ParticlesTest, DustGrowsAndThinsIntoTheBackground) {
    auto& dust = Object("Dust").AddComponent<engine::ParticleSystem>();
    dust.shape = engine::ParticleSystem::Shape::Puff;
    dust.color = {0.8f, 0.7f, 0.6f, 1.0f};
    dust.burst = 1;
    dust.Play();
    driver.Step();
    // The item is copied out of the temporary list, so it stays valid after the list is gone; at()
    // throws if nothing was drawn.
    const engine::MeshItem early = Render().scene.meshes.at(0);
    driver.StepFor(dust.lifetime * 0.8f);
    const engine::MeshItem late = Render().scene.meshes.at(0);
    EXPECT_GT(ScaleOf(late), ScaleOf(early) * 1.5f);
    // Thinning is judged by colour, not by alpha. A puff showing its full dust colour differs from
    // the background by (0.6, 0.3, -0.2), a distance of 0.7, and would have to come within 0.28 to
    // pass the check below.
    auto distanceToBackground = [this](const engine::MeshItem& item) {
        // Drawn half lit and half glowing, the puff shows about twice its base colour.
        const glm::vec3 shown = 2.0f * glm::vec3(item.color.r, item.color.g, item.color.b);
        const glm::vec3 back{camera->background.r, camera->background.g, camera->background.b};
        return glm::distance(shown, back);
    };
    EXPECT_LT(distanceToBackground(late), distanceToBackground(early) * 0.4f);
}

TEST(StarMeshTest, FivePointsFacingBothWays) {
    const auto star = engine::MakeStar(1.0f, 0.4f);
    // Two faces of ten triangles with three indices each, 60 in all.
    ASSERT_EQ(star->indices.size(), 2u * 10u * 3u);
    int points = 0;
    for (const auto& vertex : star->vertices) {
        // Counts the vertices on the outer radius 1; those on the inner radius 0.4 fall outside
        // the tolerance. The faces do not share vertices, so each tip counts twice.
        points += std::abs(glm::length(vertex.position) - 1.0f) < 1e-5f ? 1 : 0;
    }
    EXPECT_EQ(points, 10) << "five points on each face";
    for (std::size_t i = 0; i < star->indices.size(); i += 3) {
        const auto& v0 = star->vertices[star->indices[i]];
        const glm::vec3 e1 = star->vertices[star->indices[i + 1]].position - v0.position;
        const glm::vec3 e2 = star->vertices[star->indices[i + 2]].position - v0.position;
        // The cross product of two edges points to the side from which the corners run
        // counter-clockwise. A positive dot product means the stored normal is on that side too.
        EXPECT_GT(glm::dot(glm::cross(e1, e2), v0.normal), 0.0f)
            << "triangle " << i / 3 << " winds counter-clockwise towards its normal";
    }
}

}  // namespace
