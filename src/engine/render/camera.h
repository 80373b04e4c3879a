// A camera of the 3D scene: perspective (a vertical field of view) or orthographic (half the
// view's height), looking down its transform's -z axis. The first active camera named
// "Main Camera", else the first active camera, is the main camera.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/physics/raycast.h"
#include "engine/render/render_list.h"

namespace engine {

class Camera : public Component {
  public:
    bool orthographic = false;
    float fieldOfView = 40.0f;  // degrees, vertical
    // Degrees of horizontal view kept however narrow the screen: a tall phone widens the
    // vertical view rather than cutting off the sides. 0 keeps the vertical view fixed.
    float minimumHorizontalFieldOfView = 0.0f;
    float orthographicSize = 5.0f;
    float nearClip = 0.1f;
    float farClip = 100.0f;
    Color background{0.80f, 0.91f, 0.98f, 1.0f};
    // The layers it renders, one bit each (canvases' `layer`).
    std::uint32_t cullingMask = ~0u;

    [[nodiscard]] glm::mat4 ViewMatrix() const;
    [[nodiscard]] glm::mat4 ProjectionMatrix(float aspect) const;
    // The ray from the camera through a screen point (pixels from the bottom-left) of a screen
    // of `screenSize` pixels: from the near plane, away from the camera.
    [[nodiscard]] Ray ScreenPointToRay(glm::vec2 screenPoint, glm::vec2 screenSize) const;
    // The world point under a screen point (pixels from the bottom-left, x and y) at
    // `screenPoint.z` world units in front of the camera.
    [[nodiscard]] glm::vec3 ScreenToWorldPoint(glm::vec3 screenPoint, glm::vec2 screenSize) const;
};

}  // namespace engine
