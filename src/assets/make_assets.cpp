// pelko-make-assets: draws the character's outfit textures into a data folder at build time,
// so no binary file lives in the repository. (The 2D pictures are drawn from SVG by
// pelko-rasterize-svg.)
//   pelko-make-assets DATA_FOLDER
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Colour {
    float r, g, b;
};

// Takes a colour as 0xRRGGBB and scales each byte to 0..1, ignoring bits above the lowest 24:
// 0x8FB8F2 gives 143/255, 184/255 and 242/255, about 0.56, 0.72 and 0.95.
Colour Hex(unsigned value) {
    return {static_cast<float>((value >> 16) & 0xFF) / 255.0f,
            static_cast<float>((value >> 8) & 0xFF) / 255.0f,
            static_cast<float>(value & 0xFF) / 255.0f};
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Coverage of a shape from its signed distance in pixels: smooth over one pixel.
float Coverage(float distance) {
    // Distances are negative inside a shape: -0.5 or less is fully covered, 0 on the edge gives
    // 0.5, and 0.5 or more gives 0.
    return Clamp01(0.5f - distance);
}

float Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

// Outfits for the character: soft fabric patterns (stripes, dots, stars, checks) that wrap
// around its body.
void DrawOutfits(const std::filesystem::path& folder) {
    constexpr int kOutfitSize = 256;
    // One pair per outfit, indexed by the loop below: the base colour first, then the colour of
    // the pattern drawn over it.
    const std::array<std::pair<unsigned, unsigned>, 4> colours = {
        {{0x8FB8F2, 0xFFFFFF}, {0xF4A7B9, 0xFFF3C4}, {0x9ED8A0, 0xFFFFFF}, {0xF7C873, 0xE58B3A}}};
    std::filesystem::create_directories(folder);
    for (int outfit = 0; outfit < 4; ++outfit) {
        const Colour base = Hex(colours[static_cast<std::size_t>(outfit)].first);
        const Colour mark = Hex(colours[static_cast<std::size_t>(outfit)].second);
        std::vector<unsigned char> pixels(static_cast<std::size_t>(kOutfitSize * kOutfitSize * 3));
        for (int py = 0; py < kOutfitSize; ++py) {
            for (int px = 0; px < kOutfitSize; ++px) {
                // Shapes are measured from the pixel's centre, hence the half.
                const float x = static_cast<float>(px) + 0.5f;
                const float y = static_cast<float>(py) + 0.5f;
                float m = 0.0f;
                switch (outfit) {
                    case 0:
                        // Each 32-pixel band has a stripe 10 pixels tall in its middle: y = 16.5
                        // gives 0.5 - 5 = -4.5, fully covered, while y = 0.5 gives 10.5, bare. All
                        // the pattern periods here divide 256, so opposite edges of the texture
                        // join without a seam.
                        m = Coverage(std::fabs(std::fmod(y, 32.0f) - 16.0f) - 5.0f);
                        break;
                    case 1:
                        m = Coverage(Circle(std::fmod(x, 32.0f), std::fmod(y, 32.0f), 16, 16, 6));
                        break;
                    case 2: {
                        const float cx = std::fmod(x, 64.0f) - 32.0f,
                                    cy = std::fmod(y, 64.0f) - 32.0f;
                        const float angle = std::atan2(cy, cx);
                        // The outline's radius swings between 5 and 17 pixels five times a turn,
                        // giving five rounded points that stay well inside the 64-pixel tile.
                        const float radius = 11.0f + 6.0f * std::cos(5.0f * angle);
                        m = Coverage(std::hypot(cx, cy) - radius);
                        break;
                    }
                    default:
                        // Checks 32 pixels wide, starting with a marked one at the top left; 0.8
                        // lets some of the base colour show through.
                        m = ((px / 32 + py / 32) % 2 == 0) ? 0.8f : 0.0f;
                        break;
                }
                const std::size_t at = static_cast<std::size_t>((py * kOutfitSize + px) * 3);
                // Blends from base at m = 0 to mark at m = 1; with m and both colours within 0..1,
                // the rounded result fits a byte.
                pixels[at] = static_cast<unsigned char>(
                    std::lround((base.r + (mark.r - base.r) * m) * 255.0f));
                pixels[at + 1] = static_cast<unsigned char>(
                    std::lround((base.g + (mark.g - base.g) * m) * 255.0f));
                pixels[at + 2] = static_cast<unsigned char>(
                    std::lround((base.b + (mark.b - base.b) * m) * 255.0f));
            }
        }
        const auto file = folder / ("outfit_" + std::to_string(outfit) + ".png");
        // stb returns 0 on failure; the non-zero exit then lets the calling build step fail.
        if (stbi_write_png(file.c_str(), kOutfitSize, kOutfitSize, 3, pixels.data(),
                           kOutfitSize * 3) == 0) {
            std::fprintf(stderr, "pelko-make-assets: cannot write %s\n", file.c_str());
            std::exit(1);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pelko-make-assets DATA_FOLDER\n");
        return 2;
    }
    DrawOutfits(std::filesystem::path(argv[1]) / "Outfits");
    return 0;
}
