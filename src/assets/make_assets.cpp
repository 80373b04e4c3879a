// pelko-make-assets: draws the pictures the app ships (for now the icons of the promoted
// apps) into a data folder at build time, so no binary file lives in the repository.
//   pelko-make-assets DATA_FOLDER
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 128;

struct Colour {
    float r, g, b;
};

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
    return Clamp01(0.5f - distance);
}

float RoundedSquare(float x, float y, float half, float radius) {
    const float qx = std::fabs(x) - half + radius;
    const float qy = std::fabs(y) - half + radius;
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

using Glyph = std::function<float(float, float)>;  // signed distance, centred coordinates

struct Icon {
    const char* name;
    unsigned top;
    unsigned bottom;
    Glyph glyph;
};

void Draw(const Icon& icon, const std::filesystem::path& file) {
    std::vector<unsigned char> pixels(kSize * kSize * 4);
    const Colour top = Hex(icon.top);
    const Colour bottom = Hex(icon.bottom);
    for (int py = 0; py < kSize; ++py) {
        for (int px = 0; px < kSize; ++px) {
            const float x = static_cast<float>(px) + 0.5f - kSize / 2.0f;
            const float y = static_cast<float>(py) + 0.5f - kSize / 2.0f;
            const float t = static_cast<float>(py) / (kSize - 1);
            Colour c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                     top.b + (bottom.b - top.b) * t};
            const float shape = Coverage(RoundedSquare(x, y, kSize / 2.0f - 2.0f, 26.0f));
            const float mark = Coverage(icon.glyph(x, y));
            c = {c.r + (1.0f - c.r) * mark, c.g + (1.0f - c.g) * mark, c.b + (1.0f - c.b) * mark};
            unsigned char* out = &pixels[static_cast<std::size_t>((py * kSize + px) * 4)];
            out[0] = static_cast<unsigned char>(std::lround(c.r * 255.0f));
            out[1] = static_cast<unsigned char>(std::lround(c.g * 255.0f));
            out[2] = static_cast<unsigned char>(std::lround(c.b * 255.0f));
            out[3] = static_cast<unsigned char>(std::lround(shape * 255.0f));
        }
    }
    if (stbi_write_png(file.c_str(), kSize, kSize, 4, pixels.data(), kSize * 4) == 0) {
        std::fprintf(stderr, "pelko-make-assets: cannot write %s\n", file.c_str());
        std::exit(1);
    }
}

// The sprite sheet "Sprite/normal_sprite": six round buttons, each off (soft) and on
// (bright, with a ring), in one picture with its map of sprite rectangles.
void DrawButtonSheet(const std::filesystem::path& folder) {
    constexpr int kCell = 160;
    constexpr int kColumns = 6;
    constexpr int kWidth = kCell * kColumns;
    constexpr int kHeight = kCell * 2;
    const unsigned colours[kColumns] = {0xF2A541, 0x5DA9E9, 0x8E7CC3, 0x6CBF6C, 0xE96D6D, 0x3BB7B0};
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kWidth * kHeight * 4), 0);
    std::string map = "{\n  \"width\": " + std::to_string(kWidth) +
                      ",\n  \"height\": " + std::to_string(kHeight) + ",\n  \"sprites\": {\n";
    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < 2; ++row) {
            const bool on = row == 1;
            const Colour base = Hex(colours[column]);
            for (int py = 0; py < kCell; ++py) {
                for (int px = 0; px < kCell; ++px) {
                    const float x = static_cast<float>(px) + 0.5f - kCell / 2.0f;
                    const float y = static_cast<float>(py) + 0.5f - kCell / 2.0f;
                    const float disc = Coverage(Circle(x, y, 0, 0, kCell / 2.0f - 6.0f));
                    const float ring =
                        on ? Coverage(std::fabs(Circle(x, y, 0, 0, kCell / 2.0f - 18.0f)) - 4.0f)
                           : 0.0f;
                    const float shade = on ? 1.0f : 0.62f;
                    Colour c{base.r * shade + (1.0f - shade) * 0.9f,
                             base.g * shade + (1.0f - shade) * 0.9f,
                             base.b * shade + (1.0f - shade) * 0.9f};
                    c = {c.r + (1.0f - c.r) * ring, c.g + (1.0f - c.g) * ring,
                         c.b + (1.0f - c.b) * ring};
                    const std::size_t at = static_cast<std::size_t>(
                        ((row * kCell + py) * kWidth + column * kCell + px) * 4);
                    pixels[at] = static_cast<unsigned char>(std::lround(c.r * 255.0f));
                    pixels[at + 1] = static_cast<unsigned char>(std::lround(c.g * 255.0f));
                    pixels[at + 2] = static_cast<unsigned char>(std::lround(c.b * 255.0f));
                    pixels[at + 3] = static_cast<unsigned char>(std::lround(disc * 255.0f));
                }
            }
            map += "    \"button_" + std::to_string(column + 1) + (on ? "_on" : "_off") + "\": [" +
                   std::to_string(column * kCell) + ", " + std::to_string(row * kCell) + ", " +
                   std::to_string(kCell) + ", " + std::to_string(kCell) + "]" +
                   (column == kColumns - 1 && on ? "\n" : ",\n");
        }
    }
    map += "  }\n}\n";
    std::filesystem::create_directories(folder);
    if (stbi_write_png((folder / "normal_sprite.png").c_str(), kWidth, kHeight, 4, pixels.data(),
                       kWidth * 4) == 0) {
        std::fprintf(stderr, "pelko-make-assets: cannot write the sprite sheet\n");
        std::exit(1);
    }
    std::FILE* out = std::fopen((folder / "normal_sprite.json").c_str(), "w");
    if (out == nullptr) {
        std::fprintf(stderr, "pelko-make-assets: cannot write the sprite map\n");
        std::exit(1);
    }
    std::fputs(map.c_str(), out);
    std::fclose(out);
}

// Outfits for the character: soft fabric patterns (stripes, dots, stars, checks) that wrap
// around its body.
void DrawOutfits(const std::filesystem::path& folder) {
    constexpr int kOutfitSize = 256;
    const std::array<std::pair<unsigned, unsigned>, 4> colours = {
        {{0x8FB8F2, 0xFFFFFF}, {0xF4A7B9, 0xFFF3C4}, {0x9ED8A0, 0xFFFFFF}, {0xF7C873, 0xE58B3A}}};
    std::filesystem::create_directories(folder);
    for (int outfit = 0; outfit < 4; ++outfit) {
        const Colour base = Hex(colours[static_cast<std::size_t>(outfit)].first);
        const Colour mark = Hex(colours[static_cast<std::size_t>(outfit)].second);
        std::vector<unsigned char> pixels(static_cast<std::size_t>(kOutfitSize * kOutfitSize * 3));
        for (int py = 0; py < kOutfitSize; ++py) {
            for (int px = 0; px < kOutfitSize; ++px) {
                const float x = static_cast<float>(px) + 0.5f;
                const float y = static_cast<float>(py) + 0.5f;
                float m = 0.0f;
                switch (outfit) {
                    case 0:
                        m = Coverage(std::fabs(std::fmod(y, 32.0f) - 16.0f) - 5.0f);
                        break;
                    case 1:
                        m = Coverage(Circle(std::fmod(x, 32.0f), std::fmod(y, 32.0f), 16, 16, 6));
                        break;
                    case 2: {
                        const float cx = std::fmod(x, 64.0f) - 32.0f,
                                    cy = std::fmod(y, 64.0f) - 32.0f;
                        const float angle = std::atan2(cy, cx);
                        const float radius = 11.0f + 6.0f * std::cos(5.0f * angle);
                        m = Coverage(std::hypot(cx, cy) - radius);
                        break;
                    }
                    default:
                        m = ((px / 32 + py / 32) % 2 == 0) ? 0.8f : 0.0f;
                        break;
                }
                const std::size_t at = static_cast<std::size_t>((py * kOutfitSize + px) * 3);
                pixels[at] = static_cast<unsigned char>(
                    std::lround((base.r + (mark.r - base.r) * m) * 255.0f));
                pixels[at + 1] = static_cast<unsigned char>(
                    std::lround((base.g + (mark.g - base.g) * m) * 255.0f));
                pixels[at + 2] = static_cast<unsigned char>(
                    std::lround((base.b + (mark.b - base.b) * m) * 255.0f));
            }
        }
        const auto file = folder / ("outfit_" + std::to_string(outfit) + ".png");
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
    const std::filesystem::path icons = std::filesystem::path(argv[1]) / "Collection" / "icons";
    std::filesystem::create_directories(icons);

    const std::array<Icon, 6> all = {{
        {"paint", 0xF7C04A, 0xE8891E,
         [](float x, float y) {  // three paint drops
             return std::min(
                 {Circle(x, y, -22, 10, 14), Circle(x, y, 0, -16, 14), Circle(x, y, 22, 10, 14)});
         }},
        {"puzzles", 0x7DBEF0, 0x3C8DD6,
         [](float x, float y) {  // a puzzle piece: a square with a knob
             return std::min(RoundedSquare(x, y + 6, 26, 6), Circle(x, y, 0, -32, 11));
         }},
        {"stories", 0xA999D8, 0x6F5AB0,
         [](float x, float y) {  // a crescent moon
             return std::max(Circle(x, y, 0, 0, 34), -Circle(x, y, 16, -12, 30));
         }},
        {"counting", 0x8CD68C, 0x4FA64F,
         [](float x, float y) {  // one, two, three
             return std::min(
                 {Circle(x, y, -26, 0, 10), Circle(x, y, 0, 0, 10), Circle(x, y, 26, 0, 10)});
         }},
        {"drums", 0xF08E8E, 0xD24F4F,
         [](float x, float y) {  // a drum seen from the side, with two sticks
             const float drum = RoundedSquare(x, y - 10, 28, 10);
             const float stick1 = std::fabs((x + y + 20) * 0.7071f) - 3.0f;
             const float stick2 = std::fabs((x - y - 20) * 0.7071f) - 3.0f;
             const float sticks = std::max(std::min(stick1, stick2), Circle(x, y, 0, -30, 30));
             return std::min(drum, sticks);
         }},
        {"ocean", 0x5ED1CA, 0x25968F,
         [](float x, float y) {  // two waves
             const float wave1 = std::fabs(y + 10 - 8 * std::sin(x / 9.0f)) - 5.0f;
             const float wave2 = std::fabs(y - 16 - 8 * std::sin(x / 9.0f + 1.5f)) - 5.0f;
             return std::max(std::min(wave1, wave2), std::fabs(x) - 40.0f);
         }},
    }};
    for (const Icon& icon : all) {
        Draw(icon, icons / (std::string(icon.name) + ".png"));
    }
    DrawButtonSheet(std::filesystem::path(argv[1]) / "Sprite");
    DrawOutfits(std::filesystem::path(argv[1]) / "Outfits");
    return 0;
}
