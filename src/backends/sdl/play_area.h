// The app is portrait-only: in a frame wider than 9:16 it draws in the tallest 9:16 rectangle,
// centred, and the bars at the sides show the scene's background; a narrower frame (a tall
// phone) is all play area.
#pragma once

#include <algorithm>
#include <cmath>

namespace desktop {

// Pixels from the bottom-left corner of the frame.
struct PlayArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    [[nodiscard]] bool Contains(float px, float py) const {
        return px >= static_cast<float>(x) && px < static_cast<float>(x + width) &&
               py >= static_cast<float>(y) && py < static_cast<float>(y + height);
    }
    friend bool operator==(const PlayArea&, const PlayArea&) = default;
};

inline constexpr int kPortraitWidth = 9;
inline constexpr int kPortraitHeight = 16;

[[nodiscard]] inline PlayArea PortraitPlayArea(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (static_cast<long>(width) * kPortraitHeight <= static_cast<long>(height) * kPortraitWidth) {
        return {0, 0, width, height};
    }
    const int areaWidth =
        std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * kPortraitWidth /
                                                 kPortraitHeight)));
    return {(width - areaWidth) / 2, 0, areaWidth, height};
}

}  // namespace desktop
