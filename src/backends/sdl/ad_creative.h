// A house-ad creative: the document an ad unit names on the configuration host, and the checks
// its picture passes before it is decoded.
//   {"picture": "/ads/pictures/splash.png", "clickUrl": "https://...", "closeAfterSeconds": 5}
// `picture` is a path on the configuration host or an https address; `clickUrl` must be
// https; `closeAfterSeconds` (0 to 30) is how long the close button of a full-screen ad waits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace desktop {

struct AdCreative {
    std::string picture;
    std::string clickUrl;
    int closeAfterSeconds = 5;
};

// The creative, or nothing with `why` set when the document is not one.
[[nodiscard]] std::optional<AdCreative> ParseAdCreative(std::string_view document,
                                                        std::string& why);

// Ad-unit ids name files on the host, so they are kept to letters, digits, '-' and '_'.
[[nodiscard]] bool IsValidAdUnitId(std::string_view unit);

struct PictureLimits {
    std::size_t maxBytes = 2 * 1024 * 1024;
    int maxSide = 4096;
    std::int64_t maxPixels = 4 * 1024 * 1024;
};

struct AdPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Width and height from a PNG's IHDR chunk or a JPEG's frame header, without decoding; nothing
// when the bytes are neither.
[[nodiscard]] std::optional<std::pair<int, int>> PictureSize(std::string_view bytes);

// Decodes a PNG or JPEG picture once its size in bytes and its dimensions (read from the
// header, before any decoding) are within the limits; nothing, with `why`, otherwise.
[[nodiscard]] std::optional<AdPicture> DecodeAdPicture(std::string_view bytes,
                                                       const PictureLimits& limits,
                                                       std::string& why);

// Writes the picture as a PNG file; false when it cannot.
bool WriteAdPicture(const AdPicture& picture, const std::filesystem::path& file);

// "base/ads/<unit>.json?key=value&..." with the extras percent-encoded.
[[nodiscard]] std::string CreativeAddress(
    const std::string& base, const std::string& unit,
    const std::vector<std::pair<std::string, std::string>>& extras);

}  // namespace desktop
