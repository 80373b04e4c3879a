/*
 * Turns the camera's size and the touches into world x positions for steering. SteerTarget
 * converts the touch and passes it through ClampToField, using the half width that ScreenLimit
 * computes.
 */
#include "games/drop/drop_field.h"

#include <algorithm>

#include "engine/render/camera.h"

namespace pelko::drop {

float ScreenLimit(float orthographicSize, int width, int height) {
    if (height <= 0) {
        return 0.0f;
    }
    // Size 5 on 1080 x 1920 gives 2.8125.
    return orthographicSize / static_cast<float>(height) * static_cast<float>(width);
}

float ClampToField(float worldX, float screenLimit, float halfPlayer) {
    const float low = halfPlayer - screenLimit;
    const float high = screenLimit - halfPlayer;
    // std::clamp is undefined when low exceeds high, so this case must leave first.
    if (low > high) {
        return 0.0f;
    }
    return std::clamp(worldX, low, high);
}

bool SteerTarget(std::span<const engine::Touch> touches, const engine::Camera& camera,
                 glm::vec2 screenSize, float screenLimit, float halfPlayer, float& target) {
    if (touches.empty()) {
        // `target` stays untouched here.
        return false;
    }
    const engine::Touch& last = touches.back();
    const glm::vec3 world =
        camera.ScreenToWorldPoint({last.position.x, last.position.y, 0.0f}, screenSize);
    target = ClampToField(world.x, screenLimit, halfPlayer);
    return true;
}

}  // namespace pelko::drop
