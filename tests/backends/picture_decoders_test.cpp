#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "backends/sdl/ad_creative.h"
#include "backends/sdl/jpeg_codec.h"
#include "support/temp_folder.h"

namespace {

std::string Bytes(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// A 4x2 picture, left half red and right half blue, as a JPEG.
std::vector<std::uint8_t> SmallJpeg() {
    std::vector<std::uint8_t> rgb;
    for (int i = 0; i < 8; ++i) {
        const bool left = i % 4 < 2;
        rgb.insert(rgb.end(), {std::uint8_t(left ? 250 : 0), 0, std::uint8_t(left ? 0 : 250)});
    }
    return desktop::EncodeJpeg(rgb, 4, 2, 95);
}

// The JPEG with the size in its frame header replaced.
std::vector<std::uint8_t> ClaimingSize(std::vector<std::uint8_t> jpeg, int side) {
    for (std::size_t i = 0; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            for (std::size_t at : {i + 5, i + 7}) {
                jpeg[at] = static_cast<std::uint8_t>(side >> 8);
                jpeg[at + 1] = static_cast<std::uint8_t>(side & 0xFF);
            }
        }
    }
    return jpeg;
}

std::string SmallPng() {
    testing_support::TempFolder folder;
    const desktop::AdPicture picture{2, 1, {10, 20, 30, 255, 40, 50, 60, 128}};
    EXPECT_TRUE(desktop::WriteAdPicture(picture, folder / "p.png"));
    std::ifstream in(folder / "p.png", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The PNG with an empty data chunk before its first one, as the format allows.
std::string EmptyIdatFirst(std::string png) {
    const std::size_t at = png.find("IDAT") - 4;
    png.insert(at, std::string("\0\0\0\0IDAT\x35\xaf\x06\x1e", 12));
    return png;
}

// A 1x1 BMP, a format the decoder library could read but creatives are not.
std::string SmallBmp() {
    std::string bmp = "BM";
    const auto put = [&bmp](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            bmp.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
    };
    put(58, 4), put(0, 4), put(54, 4);                        // file header
    put(40, 4), put(1, 4), put(1, 4), put(1, 2), put(24, 2);  // one 24-bit pixel
    put(0, 4), put(4, 4), put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
    put(0x00FF00, 4);
    return bmp;
}

TEST(PictureDecodersTest, PngAndJpegCreativesDecodeToRgba) {
    std::string why;
    // An empty data chunk first was found by fuzzing: a reader copied from a null buffer.
    for (const std::string& bytes : {SmallPng(), EmptyIdatFirst(SmallPng())}) {
        const auto png = desktop::DecodeAdPicture(bytes, {}, why);
        ASSERT_TRUE(png) << why;
        EXPECT_EQ(png->rgba, (std::vector<std::uint8_t>{10, 20, 30, 255, 40, 50, 60, 128}));
    }

    const auto jpeg = desktop::DecodeAdPicture(Bytes(SmallJpeg()), {}, why);
    ASSERT_TRUE(jpeg) << why;
    ASSERT_EQ(jpeg->width, 4);
    ASSERT_EQ(jpeg->height, 2);
    ASSERT_EQ(jpeg->rgba.size(), 4u * 2u * 4u);
    const std::uint8_t* left = &jpeg->rgba[0];
    const std::uint8_t* right = &jpeg->rgba[3 * 4];
    EXPECT_GT(left[0], 200);
    EXPECT_LT(left[2], 60);
    EXPECT_GT(right[2], 200);
    EXPECT_LT(right[0], 60);
    EXPECT_EQ(left[3], 255);
}

// Each is refused with its reason, without undefined behaviour or a write outside a buffer.
TEST(PictureDecodersTest, BadPicturesAreRefusedWithAReason) {
    const std::pair<std::string, const char*> cases[] = {
        // A Huffman table header before the frame, counting more codes than a table holds:
        // found by fuzzing, it wrote past the table in the library's own JPEG reader.
        {std::string("\xff\xd8\xff\xc4\x10\x01\x00\xff\xd9", 9),
         "the picture is not a PNG or JPEG image"},
        {Bytes(ClaimingSize(SmallJpeg(), 65500)),
         "the picture is 65500x65500 pixels, over the limit"},
        {Bytes(ClaimingSize(SmallJpeg(), 64)), "the picture cannot be decoded as a JPEG"},
        {SmallBmp(), "the picture is not a PNG or JPEG image"},
        {SmallPng().substr(0, SmallPng().size() - 16), "the picture cannot be decoded: "},
        {"", "the picture is not a PNG or JPEG image"},
    };
    for (const auto& [bytes, reason] : cases) {
        std::string why;
        EXPECT_FALSE(desktop::DecodeAdPicture(bytes, {}, why)) << reason;
        EXPECT_TRUE(why.starts_with(reason)) << why << " / " << reason;
    }
}

TEST(PictureDecodersTest, AJpegClaimingMorePixelsThanAllowedIsRefusedBeforeDecoding) {
    EXPECT_TRUE(desktop::DecodeJpeg(SmallJpeg()));
    EXPECT_FALSE(desktop::DecodeJpeg(ClaimingSize(SmallJpeg(), 65500)));
    EXPECT_FALSE(desktop::DecodeJpeg(SmallJpeg(), 7)) << "8 pixels, 7 allowed";
    const std::vector<std::uint8_t> badTable = {0xff, 0xd8, 0xff, 0xc4, 0x10,
                                                0x01, 0x00, 0xff, 0xd9};
    EXPECT_FALSE(desktop::DecodeJpeg(badTable));
}

}  // namespace
