// What the photo gestures move, scale and turn: the photo's placement in the dress-up studio,
// the character picture in the sticker scene.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace pelko {

class GestureTarget {
  public:
    virtual ~GestureTarget() = default;

    // Moves by `delta`, keeping x within +-bounds.x and y within +-bounds.y.
    virtual void Position(glm::vec3 delta, glm::vec2 bounds) = 0;
    // Grows or shrinks by a change of the finger distance, in the gesture space's units.
    virtual void Scale(float distance) = 0;
    // Turns about the axis out of the screen, radians, counter-clockwise positive.
    virtual void Rotate(float rotation) = 0;
    virtual void Restart() = 0;
};

// Minus the angle of a finger-to-finger vector, from arccos of its normalised x (the sign from
// y); a vector too short to normalise counts as zero. Always finite.
[[nodiscard]] float FingerAngle(glm::vec3 vector);

}  // namespace pelko
