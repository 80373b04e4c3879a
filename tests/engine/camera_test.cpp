/*
 * Sends hand-picked world points through the view and projection matrices and checks where they
 * land in clip space, first with an orthographic camera and then with a perspective one.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/engine.h"
#include "support/headless_test.h"

namespace {

using CameraTest = testing_support::HeadlessTest;

TEST_F(CameraTest, ProjectionsMapTheViewEdgesToTheScreenEdges) {
    auto& object = Object("Main Camera");
    auto& camera = object.AddComponent<engine::Camera>();
    object.transform().localPosition = {0.0f, 0.0f, 10.0f};
    const float aspect = 0.5f;  // portrait

    camera.orthographic = true;
    // With aspect 0.5 the half width is 4 x 0.5 = 2, so the point (2, 4) below is the top right
    // corner of the view.
    camera.orthographicSize = 4.0f;  // half the height
    glm::vec4 clip =
        camera.ProjectionMatrix(aspect) * camera.ViewMatrix() * glm::vec4(2.0f, 4.0f, 0.0f, 1.0f);
    EXPECT_NEAR(clip.x / clip.w, 1.0f, 1e-5f) << "half the width is size x aspect";
    EXPECT_NEAR(clip.y / clip.w, 1.0f, 1e-5f);

    camera.orthographic = false;
    camera.fieldOfView = 90.0f;  // at distance d the half height is d
    clip =
        camera.ProjectionMatrix(aspect) * camera.ViewMatrix() * glm::vec4(0.0f, 10.0f, 0.0f, 1.0f);
    EXPECT_NEAR(clip.y / clip.w, 1.0f, 1e-5f);
    // The camera looks down -z from z = 10, so z = 20 is ten units behind it. The sign of w is
    // what tells this.
    clip =
        camera.ProjectionMatrix(aspect) * camera.ViewMatrix() * glm::vec4(0.0f, 0.0f, 20.0f, 1.0f);
    EXPECT_LT(clip.w, 0.0f) << "behind the camera";
}

}  // namespace
