// JPEG files with libjpeg-turbo: encoding RGB rows (as read back, bottom row first) at a
// quality from 1 to 100, and decoding back to RGB for checks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace desktop {

// Empty, with a log line, on failure. Quality outside 1..100 is clamped.
[[nodiscard]] std::vector<std::uint8_t> EncodeJpeg(const std::vector<std::uint8_t>& rgbBottomUp,
                                                   int width, int height, int quality);
// The same for 3 (RGB) or 4 (RGBA, alpha dropped) channels a pixel.
[[nodiscard]] std::vector<std::uint8_t> EncodeJpeg(const std::vector<std::uint8_t>& bottomUp,
                                                   int width, int height, int channels,
                                                   int quality);

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // top row first
};
// A header may claim up to 65500 x 65500 pixels; larger pictures than this are refused before
// any memory is set aside for them.
inline constexpr std::int64_t kMaxJpegPixels = 64 * 1024 * 1024;
[[nodiscard]] std::optional<DecodedImage> DecodeJpeg(std::span<const std::uint8_t> jpeg,
                                                     std::int64_t maxPixels = kMaxJpegPixels);
[[nodiscard]] inline std::optional<DecodedImage> DecodeJpeg(
    const std::vector<std::uint8_t>& jpeg, std::int64_t maxPixels = kMaxJpegPixels) {
    return DecodeJpeg(std::span<const std::uint8_t>(jpeg), maxPixels);
}
// Width and height from the header, without decoding; nothing when it is not a JPEG.
[[nodiscard]] std::optional<std::pair<int, int>> JpegSize(std::span<const std::uint8_t> jpeg);

// Writes through a temporary file and a rename, so a crash never leaves half a photo.
bool WriteFileAtomically(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

}  // namespace desktop
