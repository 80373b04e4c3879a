/*
 * Covers the way from an ad unit's id to a picture on disk: building the address of its document,
 * checking the JSON, and reading, decoding and writing the picture. The functions share no state;
 * parsing and decoding return nothing and explain themselves in `why` when they refuse. The size
 * read from the picture's header decides both whether it is decoded and how large the pixel buffer
 * is, so the PNG reader's own size is compared with it before pixels are written.
 */
#include "backends/sdl/ad_creative.h"

#include <png.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <span>

#include "backends/sdl/jpeg_codec.h"
#include "platform/activity.h"

namespace desktop {
namespace {

// Bytes are encoded one at a time, so a UTF-8 letter becomes several groups: "a b" gives "a%20b"
// and the two bytes C3 A9 give "%C3%A9". The cast to unsigned matters, because a negative char
// would break both isalnum and the table index.
std::string PercentEncoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char raw : text) {
        const auto c = static_cast<unsigned char>(raw);
        if (std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

// The signature and an IHDR chunk first, which holds the size.
bool IsPngHeader(std::string_view bytes) {
    // 24 bytes are the signature (8), the chunk's length and type (4 each), and the width and
    // height (4 each). PictureSize reads up to byte 23 on the strength of this check.
    return bytes.size() >= 24 && bytes.starts_with("\x89PNG\r\n\x1a\n") &&
           bytes.substr(12, 4) == "IHDR";
}

}  // namespace

std::optional<AdCreative> ParseAdCreative(std::string_view document, std::string& why) {
    // The last argument turns exceptions off; malformed text comes back as a discarded value
    // instead.
    const nlohmann::json json = nlohmann::json::parse(document, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        why = "the creative is not a JSON object";
        return std::nullopt;
    }
    AdCreative creative;
    const auto picture = json.find("picture");
    if (picture == json.end() || !picture->is_string()) {
        why = "the creative has no picture";
        return std::nullopt;
    }
    creative.picture = picture->get<std::string>();
    if (!creative.picture.starts_with('/') && !platform::IsOpenableUrl(creative.picture)) {
        why = "the creative's picture is neither a host path nor an https address";
        return std::nullopt;
    }
    const auto click = json.find("clickUrl");
    if (click == json.end() || !click->is_string() ||
        !platform::IsOpenableUrl(click->get<std::string>())) {
        why = "the creative's clickUrl is not an https address";
        return std::nullopt;
    }
    creative.clickUrl = click->get<std::string>();
    // A missing key keeps the default of 5, but a key with a bad value refuses the whole creative.
    // 5.0 is refused as well, since it is stored as a floating-point number.
    if (const auto close = json.find("closeAfterSeconds"); close != json.end()) {
        // Read at the document's own width: as an int, 4294967301 would wrap to 5.
        const bool inRange = close->is_number_unsigned()  ? close->get<std::uint64_t>() <= 30
                             : close->is_number_integer() ? close->get<std::int64_t>() >= 0 &&
                                                                close->get<std::int64_t>() <= 30
                                                          : false;
        if (!inRange) {
            why = "the creative's closeAfterSeconds is not a whole number from 0 to 30";
            return std::nullopt;
        }
        creative.closeAfterSeconds = static_cast<int>(close->get<std::int64_t>());
    }
    return creative;
}

// CreativeAddress puts the id into the path without encoding it, so a character such as '/' or '?'
// would change which address is asked for.
bool IsValidAdUnitId(std::string_view unit) {
    return !unit.empty() && unit.size() <= 64 &&
           std::all_of(unit.begin(), unit.end(), [](unsigned char c) {
               return std::isalnum(c) != 0 || c == '-' || c == '_';
           });
}

std::optional<std::pair<int, int>> PictureSize(std::string_view bytes) {
    const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size());
    if (!IsPngHeader(bytes)) {
        // Whatever lacks the PNG header is tried as a JPEG, and that reader's answer stands.
        return JpegSize(span);
    }
    // The bytes 00 00 05 00 give 1280. Values above 2^30 are cut to it, so a huge one stays
    // positive as an int and fails the size limits rather than passing for a negative size.
    const auto bigEndian = [&span](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = at; i < at + 4; ++i) {
            value = value << 8 | span[i];
        }
        return static_cast<int>(std::min<std::uint32_t>(value, 1u << 30));
    };
    return std::pair(bigEndian(16), bigEndian(20));
}

std::optional<AdPicture> DecodeAdPicture(std::string_view bytes, const PictureLimits& limits,
                                         std::string& why) {
    if (bytes.size() > limits.maxBytes) {
        why = "the picture is over " + std::to_string(limits.maxBytes) + " bytes";
        return std::nullopt;
    }
    // Outside bytes go to libpng and libjpeg-turbo only: stb's readers (its JPEG Huffman
    // tables, its PNG chunks) misbehave on damaged files.
    const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size());
    // The size first, so that a picture too big is refused before any decoding.
    const auto size = PictureSize(bytes);
    // The same test that PictureSize makes, so the size and the choice of reader agree on the
    // format.
    const bool isPng = IsPngHeader(bytes);
    const int width = size ? size->first : 0;
    const int height = size ? size->second : 0;
    if (width <= 0 || height <= 0) {
        why = "the picture is not a PNG or JPEG image";
        return std::nullopt;
    }
    // Both limits are needed: with the defaults, 4096x4096 passes the side check but has
    // 16,777,216 pixels against 4,194,304 allowed. The product is taken in 64 bits so that it
    // cannot overflow.
    if (width > limits.maxSide || height > limits.maxSide ||
        static_cast<std::int64_t>(width) * height > limits.maxPixels) {
        why = "the picture is " + std::to_string(width) + "x" + std::to_string(height) +
              " pixels, over the limit";
        return std::nullopt;
    }
    const std::size_t pixelCount =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    AdPicture picture{width, height, std::vector<std::uint8_t>(pixelCount * 4)};
    if (isPng) {
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        // The size read above is the one decoded into.
        bool done = png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()) != 0 &&
                    png.width == static_cast<png_uint_32>(width) &&
                    png.height == static_cast<png_uint_32>(height);
        if (done) {
            // The format is set after the header is read, because that call fills it in from the
            // file. libpng then converts to four bytes a pixel, and a row stride of 0 means rows
            // without gaps, as the buffer is laid out.
            png.format = PNG_FORMAT_RGBA;
            done = png_image_finish_read(&png, nullptr, picture.rgba.data(), 0, nullptr) != 0;
        }
        // An empty message means that libpng reported no error and the sizes differed. The final
        // read has not run in that case, so what the header read allocated must be released here.
        if (!done) {
            why = std::string("the picture cannot be decoded: ") +
                  (png.message[0] != '\0' ? png.message : "its header does not match");
            png_image_free(&png);
            return std::nullopt;
        }
        return picture;
    }
    const auto decoded = DecodeJpeg(span, limits.maxPixels);
    if (!decoded) {
        why = "the picture cannot be decoded as a JPEG";
        return std::nullopt;
    }
    // Widens three bytes to four, with full opacity since a JPEG has no alpha: pixel 2 moves from
    // bytes 6-8 to bytes 8-10, and byte 11 becomes 255.
    for (std::size_t i = 0; i < pixelCount; ++i) {
        std::copy_n(decoded->rgb.begin() + static_cast<std::ptrdiff_t>(i * 3), 3,
                    picture.rgba.begin() + static_cast<std::ptrdiff_t>(i * 4));
        picture.rgba[i * 4 + 3] = 255;
    }
    return picture;
}

bool WriteAdPicture(const AdPicture& picture, const std::filesystem::path& file) {
    return stbi_write_png(file.c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                          picture.width * 4) != 0;
}

std::string CreativeAddress(const std::string& base, const std::string& unit,
                            const std::vector<std::pair<std::string, std::string>>& extras) {
    std::string address = base + "/ads/" + unit + ".json";
    // The first extra follows '?' and later ones '&': unit "home" with os=linux and v="a b" ends
    // in "home.json?os=linux&v=a%20b". Without extras there is no '?' at all.
    char separator = '?';
    for (const auto& [key, value] : extras) {
        address += separator + PercentEncoded(key) + "=" + PercentEncoded(value);
        separator = '&';
    }
    return address;
}

}  // namespace desktop
