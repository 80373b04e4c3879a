/*
 * Computes a round, fading 64 by 64 picture from a distance formula on the first call and returns
 * the same shared image afterwards.
 */
#include "engine/render/soft_shadow.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::shared_ptr<const Image> SoftShadowImage() {
    static const std::shared_ptr<const Image> image = [] {
        constexpr int kSide = 64;
        auto made = std::make_shared<Image>();
        made->name = "SoftShadow";
        made->width = made->height = kSide;
        made->rgba.resize(kSide * kSide * 4);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                // Pixel centres map into -1..1: x 0 gives -0.984 and x 63 gives 0.984, so the
                // picture is symmetric.
                const float dx = (static_cast<float>(x) + 0.5f) / kSide * 2.0f - 1.0f;
                const float dy = (static_cast<float>(y) + 0.5f) / kSide * 2.0f - 1.0f;
                // Without the clamp the curve would rise again past 1 and tint the corners.
                const float r = std::min(std::sqrt(dx * dx + dy * dy), 1.0f);
                // Dark in the middle, a long soft falloff (smoothstep squared).
                const float s = 1.0f - r * r * (3.0f - 2.0f * r);
                auto* pixel = &made->rgba[static_cast<std::size_t>((y * kSide + x) * 4)];
                pixel[0] = pixel[1] = pixel[2] = 255;
                // At r 0.5, s is 0.5 and the alpha is 64.
                pixel[3] = static_cast<std::uint8_t>(std::lround(255.0f * s * s));
            }
        }
        return made;
    }();
    return image;
}

}  // namespace engine
