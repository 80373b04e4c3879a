/*
 * Checks three small pieces of the photo code that need no scene: building the file name, turning
 * a picture upright and measuring the angle between two fingers. The rotation tests number the
 * pixels of a tiny picture, turn it and read the numbers back in memory order, so a misplaced
 * pixel shows up by its number.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "engine/render/pixel_image.h"
#include "photo/gesture_target.h"
#include "photo/photo_file_name.h"

namespace {

using engine::PixelImage;

TEST(PhotoFileNameTest, PlainDecimalsWithoutSeparators) {
    // No field is padded: 2024, 3, 5, 7, 8 and 9 simply become 202435789.
    EXPECT_EQ(pelko::PhotoFileName({2024, 3, 5, 7, 8, 9}), "TalkingPhoto_202435789.jpg");
    EXPECT_EQ(pelko::PhotoFileName({2024, 11, 12, 23, 45, 10}), "TalkingPhoto_20241112234510.jpg");
    // Different moments can share a name; the gallery keeps both (see its tests).
    EXPECT_EQ(pelko::PhotoFileName({2024, 3, 5, 1, 23, 4}),
              pelko::PhotoFileName({2024, 3, 5, 12, 3, 4}));
}

// An RGB picture whose pixels are numbered 1, 2, ... in memory order (bottom row first).
PixelImage Numbered(int width, int height) {
    PixelImage image{width, height, 3, {}};
    for (int i = 0; i < width * height; ++i) {
        // One byte holds the number, so a picture of more than 255 pixels would repeat numbers.
        const auto v = static_cast<std::uint8_t>(i + 1);
        image.pixels.insert(image.pixels.end(), {v, v, v});
    }
    return image;
}

std::vector<int> Numbers(const PixelImage& image) {
    std::vector<int> numbers;
    for (int i = 0; i < image.width * image.height; ++i) {
        // The top byte is a colour channel, and Numbered() gives all three channels the same
        // value.
        numbers.push_back(static_cast<int>(image.Pixel32(i) >> 24));
    }
    return numbers;
}

TEST(RotateUprightTest, QuarterAndHalfTurns) {
    using testing::ElementsAre;
    struct Case {
        int degrees;
        int width, height;
        std::vector<int> pixels;  // bottom row first
    };
    // A = 1 (left), B = 2 (right); the 3 x 2 picture is 1 2 3 / 4 5 6 (bottom row 1 2 3).
    for (const Case& c :
         {Case{90, 1, 2, {2, 1}}, Case{-90, 1, 2, {1, 2}}, Case{180, 2, 1, {2, 1}}}) {
        const PixelImage out = engine::RotateUpright(Numbered(2, 1), c.degrees);
        EXPECT_EQ(out.width, c.width) << c.degrees;
        EXPECT_EQ(out.height, c.height) << c.degrees;
        EXPECT_EQ(out.channels, 4);
        EXPECT_EQ(Numbers(out), c.pixels) << c.degrees;
    }
    for (const Case& c : {Case{90, 2, 3, {3, 6, 2, 5, 1, 4}}, Case{-90, 2, 3, {4, 1, 5, 2, 6, 3}},
                          Case{180, 3, 2, {6, 5, 4, 3, 2, 1}}, Case{0, 3, 2, {1, 2, 3, 4, 5, 6}}}) {
        // A positive angle turns clockwise. At 90 degrees the right column, 3 below 6, becomes the
        // bottom row 3 6.
        const PixelImage out = engine::RotateUpright(Numbered(3, 2), c.degrees);
        EXPECT_EQ(out.width, c.width) << c.degrees;
        EXPECT_EQ(out.height, c.height) << c.degrees;
        EXPECT_EQ(Numbers(out), c.pixels) << c.degrees;
    }
    // The source has three channels, so the alpha in the lowest byte has to be filled in by the
    // rotation.
    EXPECT_EQ(engine::RotateUpright(Numbered(3, 2), 180).Pixel32(0) & 0xFFu, 0xFFu)
        << "opaque alpha";
}

TEST(FingerAngleTest, FiniteForEveryVector) {
    EXPECT_FLOAT_EQ(pelko::FingerAngle({1.0f, 0.0f, 0.0f}), 0.0f);
    // The sign is opposite to the usual mathematical angle: straight up gives minus a quarter
    // turn.
    EXPECT_FLOAT_EQ(pelko::FingerAngle({0.0f, 1.0f, 0.0f}), -3.1415927f / 2.0f);
    EXPECT_FLOAT_EQ(pelko::FingerAngle({0.0f, -1.0f, 0.0f}), 3.1415927f / 2.0f);
    // Zero has no direction, and in float the square of 1e-30 underflows to 0 while that of 1e30
    // overflows to infinity. Dividing by a length computed that way would not give a usable angle.
    for (glm::vec3 v :
         {glm::vec3(0.0f), glm::vec3(1e-30f, 0.0f, 0.0f), glm::vec3(1e30f, 1e30f, 0.0f)}) {
        EXPECT_TRUE(std::isfinite(pelko::FingerAngle(v)));
    }
}

}  // namespace
