/*
 * Takes picture bytes through a byte limit, a header check and a full decode, and ends with a PNG
 * file whose path and size it returns. The decoding and writing are done by the house ads'
 * functions; this class adds its own limits and owns the folder. A returned path stops working
 * once the decoder is destroyed, because the folder goes with it.
 */
#include "backends/pictures/stored_picture_decoder.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <system_error>

#include "backends/sdl/ad_creative.h"
#include "engine/log.h"

namespace backends {

StoredPictureDecoder::StoredPictureDecoder() {
    std::error_code error;
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / "pelko-pictures-XXXXXX").string();
    // The call fills in the X's in place, and `folder_` is set only on success. An empty `folder_`
    // therefore means that no picture can be stored.
    if (mkdtemp(pattern.data()) != nullptr) {
        folder_ = pattern;
    } else {
        engine::log::Error("Pictures: no temporary folder for downloaded pictures");
    }
}

StoredPictureDecoder::~StoredPictureDecoder() {
    if (!folder_.empty()) {
        std::error_code error;
        // Errors go into `error` and are dropped, since a destructor must not throw.
        std::filesystem::remove_all(folder_, error);
    }
}

std::optional<platform::StoredPicture> StoredPictureDecoder::Decode(
    std::string_view bytes, const platform::PictureLimits& limits, std::string& why) {
    if (bytes.size() > limits.maxBytes) {
        why = "the picture is " + std::to_string(bytes.size()) + " bytes, over the limit of " +
              std::to_string(limits.maxBytes);
        return std::nullopt;
    }
    // The size from the header first, so that nothing larger than the limits is decoded.
    const auto size = desktop::PictureSize(bytes);
    if (!size || size->first <= 0 || size->second <= 0) {
        why = "the picture is not a PNG or JPEG image";
        return std::nullopt;
    }
    const auto [width, height] = *size;
    if (width > limits.maxWidth || height > limits.maxHeight) {
        why = "the picture is " + std::to_string(width) + "x" + std::to_string(height) +
              " pixels, over the limit of " + std::to_string(limits.maxWidth) + "x" +
              std::to_string(limits.maxHeight);
        return std::nullopt;
    }
    // stb's own readers misbehave on damaged files (a Huffman table header counting more codes
    // than a table holds writes past it), so outside bytes reach libpng and libjpeg-turbo only.
    const desktop::PictureLimits within{
        limits.maxBytes, std::max(limits.maxWidth, limits.maxHeight),
        static_cast<std::int64_t>(limits.maxWidth) * limits.maxHeight};
    // The callee knows one limit for both sides, so it gets the larger: limits of 2000x1000 become
    // a side of 2000 and 2,000,000 pixels. The separate width and height limits were applied
    // above. When it refuses, it has already set `why`.
    const auto decoded = desktop::DecodeAdPicture(bytes, within, why);
    if (!decoded) {
        return std::nullopt;
    }
    if (folder_.empty()) {
        why = "there is no folder to keep the picture in";
        return std::nullopt;
    }
    // Names start at picture_1.png, and a number is spent even when the write fails.
    const std::filesystem::path file = folder_ / ("picture_" + std::to_string(++written_) + ".png");
    if (!desktop::WriteAdPicture(*decoded, file)) {
        why = "the picture cannot be written to " + file.string();
        return std::nullopt;
    }
    return platform::StoredPicture{file.string(), width, height};
}

}  // namespace backends
