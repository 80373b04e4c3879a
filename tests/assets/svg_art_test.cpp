// The 2D pictures drawn from SVG at build time: the button sheet has every sprite its map
// names, in the right colours (straight alpha, RGB in order), with clear corners.
#define STB_IMAGE_IMPLEMENTATION
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/ui/sprite.h"
#include "ui/popup_art.h"

namespace {

namespace popup_art = pelko::popup_art;

const std::filesystem::path kData = PELKO_RUNTIME_DATA_DIR;

struct Rgba {
    int r, g, b, a;
};

class Png {
  public:
    explicit Png(const std::filesystem::path& file)
        : pixels_(stbi_load(file.c_str(), &width_, &height_, nullptr, 4), stbi_image_free) {}
    [[nodiscard]] bool loaded() const { return pixels_ != nullptr; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] Rgba At(int x, int y) const {
        const unsigned char* p = pixels_.get() + static_cast<std::size_t>(y * width_ + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

  private:
    int width_ = 0, height_ = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels_;
};

TEST(SvgArt, TheButtonSheetHoldsEveryButtonInItsColour) {
    const auto sheet = engine::ui::SpriteSheet::Load(kData, "Sprite/normal_sprite");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->size(), 12u);
    const Png png(kData / "Sprite/normal_sprite.png");
    ASSERT_TRUE(png.loaded());
    // Off is the soft face, on the vivid one; each sprite's centre is its own colour, its
    // corner is clear.
    const struct {
        const char* name;
        bool (*hue)(Rgba);
    } cases[] = {
        {"button_1_off", [](Rgba c) { return c.r > 200 && c.r > c.b + 60; }},  // orange
        {"button_2_on", [](Rgba c) { return c.b > c.r + 40; }},                // blue
        {"button_3_on", [](Rgba c) { return c.b > c.g + 30 && c.r > c.g; }},   // purple
        {"button_4_off", [](Rgba c) { return c.g > c.r + 20 && c.g > c.b; }},  // green
        {"button_5_on", [](Rgba c) { return c.r > c.g + 60 && c.r > c.b; }},   // coral
    };
    for (const auto& [name, hue] : cases) {
        const auto sprite = sheet->Find(name);
        ASSERT_TRUE(sprite.has_value()) << name;
        const int x = static_cast<int>(sprite->uvMin.x * static_cast<float>(png.width()));
        const int y = static_cast<int>(sprite->uvMin.y * static_cast<float>(png.height()));
        const Rgba centre = png.At(x + 80, y + 100);
        EXPECT_EQ(centre.a, 255) << name;
        EXPECT_TRUE(hue(centre)) << name << " centre " << centre.r << "," << centre.g << ","
                                 << centre.b;
        EXPECT_EQ(png.At(x + 2, y + 2).a, 0) << name << " has a clear corner";
    }
}

TEST(SvgArt, TheIconsAndPicturesAreDrawnAtTheirSizes) {
    for (const char* icon : {"paint", "puzzles", "stories", "counting", "drums", "ocean"}) {
        int w = 0, h = 0;
        const auto file = kData / "Collection/icons" / (std::string(icon) + ".png");
        ASSERT_TRUE(stbi_info(file.c_str(), &w, &h, nullptr)) << file;
        EXPECT_EQ(w, 128);
        EXPECT_EQ(h, 128);
    }
    int w = 0, h = 0;
    ASSERT_TRUE(stbi_info((kData / "Splash/splash.png").c_str(), &w, &h, nullptr));
    EXPECT_EQ(w, 1080);
    EXPECT_EQ(h, 1920);
    // The pop-ups' pictures are drawn at the shape of the panels that show them.
    for (const auto& picture :
         {popup_art::kCard, popup_art::kTallCard, popup_art::kWheel, popup_art::kGreenPill,
          popup_art::kBluePill, popup_art::kOrangePill}) {
        ASSERT_TRUE(stbi_info((kData / picture.texture).c_str(), &w, &h, nullptr))
            << picture.texture;
        EXPECT_EQ(w, static_cast<int>(picture.pixels.x)) << picture.texture;
        EXPECT_EQ(h, static_cast<int>(picture.pixels.y)) << picture.texture;
    }
}

}  // namespace
