// The catching game's play field seen by its orthographic camera: half its visible width and
// where a touch steers the player.
#pragma once

#include <glm/vec2.hpp>
#include <span>

#include "engine/input.h"

namespace engine {
class Camera;
}

namespace pelko::drop {

// Half the visible width in world units for a screen of `width` x `height` pixels.
[[nodiscard]] float ScreenLimit(float orthographicSize, int width, int height);

// The x a touch at world x steers the player to: kept `halfPlayer` inside both edges of a
// field `screenLimit` wide each side of the centre; a field narrower than the player steers to
// the centre.
[[nodiscard]] float ClampToField(float worldX, float screenLimit, float halfPlayer);

// The steering target of the last touch listed, through `camera`; false without a touch.
bool SteerTarget(std::span<const engine::Touch> touches, const engine::Camera& camera,
                 glm::vec2 screenSize, float screenLimit, float halfPlayer, float& target);

}  // namespace pelko::drop
