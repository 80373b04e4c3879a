/*
 * Compares the screen with dp limits scaled to pixels; 1280 px at 320 dpi gives 50 dp, so 100 px.
 */
#include "platform/banner_size.h"

#include <cmath>

namespace platform {

std::int32_t SmartBannerHeightInPixels(float screenHeight, float dpi) {
    const float k = dpi / 160.0f;
    float heightDp = 90.0f;
    if (720.0f * k >= screenHeight) {
        heightDp = screenHeight > 400.0f * k ? 50.0f : 32.0f;
    }
    return static_cast<std::int32_t>(std::nearbyint(heightDp * k));
}

}  // namespace platform
