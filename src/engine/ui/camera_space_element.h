// Places an interface element in a camera's world: its object's transform holds a position in
// world units, and the element is drawn where the camera sees that point, `worldSize` world
// units large, turned and scaled by the transform. For pictures that live in the scene's world
// but are drawn with the interface (in the order of their canvas).
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class CameraSpaceElement : public Component {
  public:
    Camera* camera = nullptr;
    glm::vec2 worldSize{1.0f};

    // Lays the element out for the camera's current view (also done every frame).
    void Place();
    // World units per screen pixel of the camera's view; 0 without a camera.
    [[nodiscard]] float WorldUnitsPerPixel() const;

  protected:
    void LateUpdate() override { Place(); }
};

// The point of the world (z = 0) that an orthographic camera shows at a screen point.
[[nodiscard]] glm::vec3 ScreenToWorldPoint(const Camera& camera, glm::vec2 screenPoint,
                                           glm::vec2 screenSize);

}  // namespace engine::ui
