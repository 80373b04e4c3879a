/*
 * Reads pixels as packed 32-bit values and turns whole pictures. RotateUpright walks the output
 * and looks up which input pixel lands on each place, reading through Pixel32 so that RGB and RGBA
 * input work alike.
 */
#include "engine/render/pixel_image.h"

namespace engine {

std::uint32_t PixelImage::Pixel32(int index) const {
    // The index must lie within a valid picture; it is not checked here.
    const auto at = static_cast<std::size_t>(index) * static_cast<std::size_t>(channels);
    const std::uint32_t alpha = channels == 4 ? pixels[at + 3] : 0xFFu;
    return (std::uint32_t{pixels[at]} << 24) | (std::uint32_t{pixels[at + 1]} << 16) |
           (std::uint32_t{pixels[at + 2]} << 8) | alpha;
}

PixelImage RotateUpright(const PixelImage& in, int degrees) {
    if ((degrees != 90 && degrees != -90 && degrees != 180) || !in.valid()) {
        // This copy keeps its channel count and alpha, unlike a turned picture.
        return in;
    }
    const int w = in.width;
    const int h = in.height;
    PixelImage out;
    out.channels = 4;
    // A quarter turn swaps the sides.
    out.width = degrees == 180 ? w : h;
    out.height = degrees == 180 ? h : w;
    out.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    auto put = [&](int outIndex, std::uint32_t colour) {
        const auto at = static_cast<std::size_t>(outIndex) * 4;
        out.pixels[at] = static_cast<std::uint8_t>(colour >> 24);
        out.pixels[at + 1] = static_cast<std::uint8_t>(colour >> 16);
        out.pixels[at + 2] = static_cast<std::uint8_t>(colour >> 8);
        out.pixels[at + 3] = 0xFF;
    };
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            int source = 0;
            if (degrees == 90) {
                // Rows run from the bottom up. In a picture 2 wide and 1 high, output row 0 takes
                // source 1, so the right pixel ends at the bottom, as a clockwise turn should.
                source = x * w + (w - 1 - y);  // in(w - 1 - y', x')
            } else if (degrees == -90) {
                source = (h - 1 - x) * w + y;  // in(y', h - 1 - x')
            } else {
                // A half turn reverses the pixel order: the first takes the last.
                source = w * h - 1 - (y * w + x);
            }
            put(y * out.width + x, in.Pixel32(source));
        }
    }
    return out;
}

}  // namespace engine
