#include "backends/sdl/ad_banner_size.h"

#include <cmath>

namespace desktop {

int SmartBannerHeightInPixels(int /*screenHeight*/, float dpi) {
    // Stand-in until the layout's smart-banner rule is shared: a 50 dp strip.
    constexpr float kHeightDp = 50.0f;
    return static_cast<int>(std::nearbyint(kHeightDp * dpi / 160.0f));
}

}  // namespace desktop
