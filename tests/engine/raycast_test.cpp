/*
 * Places box colliders along the z axis and casts rays at them, checking which box is hit, how far
 * away and where. Boxes are then switched off one by one, so each check depends on the state left
 * by those before it.
 */
#include "engine/physics/raycast.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "support/headless_test.h"

namespace {

class RaycastTest : public testing_support::HeadlessTest {
  protected:
    engine::BoxCollider& Box(const char* name, glm::vec3 at, glm::vec3 scale = glm::vec3(1.0f)) {
        auto& object = Object(name);
        object.transform().localPosition = at;
        object.transform().localScale = scale;
        return object.AddComponent<engine::BoxCollider>();
    }
};

TEST_F(RaycastTest, TheNearestActiveBoxAlongTheRayIsHit) {
    // The far box is made first, so a search that took the first match instead of the nearest
    // would fail.
    auto& far = Box("Far", {0.0f, 0.0f, -10.0f});
    auto& near = Box("Near", {0.0f, 0.0f, -5.0f}, {2.0f, 2.0f, 2.0f});
    const engine::Ray ray{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -3.0f}};  // any length of direction
    auto hit = engine::Raycast(engine(), ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &near);
    // Near is scaled to 2, so its front face is at z = -5 + 1 = -4. The direction has length 3,
    // yet the distance is in world units.
    EXPECT_NEAR(hit->distance, 4.0f, 1e-4f) << "the scaled box's front face";
    EXPECT_NEAR(hit->point.z, -4.0f, 1e-4f);

    near.gameObject().SetActive(false);
    EXPECT_EQ(engine::Raycast(engine(), ray)->collider, &far);
    // The collider alone is disabled here, while the near box had its whole object switched off;
    // both ways hide a box from rays.
    far.SetEnabled(false);
    EXPECT_FALSE(engine::Raycast(engine(), ray));
    far.SetEnabled(true);
    // Far's front face is 9.5 away, just past the limit of 9.
    EXPECT_FALSE(engine::Raycast(engine(), ray, 9.0f)) << "beyond the range";
    EXPECT_FALSE(engine::Raycast(engine(), {{0.0f, 2.0f, 0.0f}, {0.0f, 0.0f, -1.0f}}))
        << "passes above";
    EXPECT_FALSE(engine::Raycast(engine(), {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}))
        << "points away";
    auto inside = engine::Raycast(engine(), {{0.0f, 0.0f, -10.0f}, {1.0f, 0.0f, 0.0f}});
    ASSERT_TRUE(inside) << "a ray starting inside a box hits it";
    EXPECT_FLOAT_EQ(inside->distance, 0.0f);
}

}  // namespace
