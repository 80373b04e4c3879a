// The dress-up studio's gesture target: the photo's placement in review mode, moved in
// interface units, scaled between 0.7 and 1.3 keeping the mirroring signs, and turned.
#pragma once

#include <glm/vec3.hpp>

#include "engine/component.h"
#include "photo/gesture_target.h"

namespace engine::ui {
class RectTransform;
}

namespace pelko {

class PhotoTransform : public engine::Component, public GestureTarget {
  public:
    engine::ui::RectTransform* photoTransform = nullptr;
    glm::vec3 initRotation{0.0f};
    glm::vec3 initScale{1.0f};

    void InitPhotoTransform();
    void Restart() override;
    void Position(glm::vec3 vector3, glm::vec2 bounds) override;
    void Scale(float distance) override;
    void Rotate(float rotation) override;

    // Degrees about the screen axis.
    [[nodiscard]] float RotationDegrees() const;
};

}  // namespace pelko
