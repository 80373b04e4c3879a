// A captured picture in memory: 8-bit RGB or RGBA, rows from the bottom up (as read back from
// a render target), so the pixel at column x and row y is number y * width + x.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct PixelImage {
    int width = 0;
    int height = 0;
    int channels = 3;
    std::vector<std::uint8_t> pixels;

    [[nodiscard]] bool valid() const {
        return width > 0 && height > 0 && (channels == 3 || channels == 4) &&
               pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                    static_cast<std::size_t>(channels);
    }
    // The pixel as 0xRRGGBBAA (opaque for RGB).
    [[nodiscard]] std::uint32_t Pixel32(int index) const;
};

// The picture turned by a quarter turn: 90 clockwise, -90 counter-clockwise, or 180, as RGBA
// with opaque alpha; 0 (or any other angle) gives the picture unchanged.
[[nodiscard]] PixelImage RotateUpright(const PixelImage& in, int degrees);

}  // namespace engine
