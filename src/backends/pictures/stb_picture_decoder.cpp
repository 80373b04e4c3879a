/*
 * Turns downloaded picture bytes into PNG files that stb_image has decoded and stb_image_write has
 * saved. The constructor makes a temporary folder and the destructor deletes it with its contents,
 * so a returned path is good only while the decoder lives. Decoding runs its checks from the
 * cheapest to the dearest, and a refusal returns nothing with the reason in `why`.
 */
#include "backends/pictures/stb_picture_decoder.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <stdlib.h>

#include <system_error>

#include "engine/log.h"

namespace backends {

StbPictureDecoder::StbPictureDecoder() {
    std::error_code error;
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / "pelko-pictures-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so the folder's real name is known only after
    // the call. On failure `folder_` stays empty, which Decode reports later.
    if (mkdtemp(pattern.data()) != nullptr) {
        folder_ = pattern;
    } else {
        engine::log::Error("Pictures: no temporary folder for downloaded pictures");
    }
}

StbPictureDecoder::~StbPictureDecoder() {
    if (!folder_.empty()) {
        std::error_code error;
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(folder_, error);
    }
}

std::optional<platform::StoredPicture> StbPictureDecoder::Decode(
    std::string_view bytes, const platform::PictureLimits& limits, std::string& why) {
    if (bytes.size() > limits.maxBytes) {
        why = "the picture is " + std::to_string(bytes.size()) + " bytes, over the limit of " +
              std::to_string(limits.maxBytes);
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    // Only PNG and JPEG: the header is read first, so nothing larger than the limit is decoded.
    const bool png = bytes.starts_with("\x89PNG\r\n\x1a\n");
    const bool jpeg = bytes.starts_with("\xFF\xD8\xFF");
    // The signatures are compared first because stb_image also reads other formats, such as GIF
    // and BMP.
    if ((!png && !jpeg) || stbi_info_from_memory(data, length, &width, &height, &channels) == 0) {
        why = "the picture is not a PNG or JPEG image";
        return std::nullopt;
    }
    if (width <= 0 || height <= 0 || width > limits.maxWidth || height > limits.maxHeight) {
        why = "the picture is " + std::to_string(width) + "x" + std::to_string(height) +
              " pixels, over the limit of " + std::to_string(limits.maxWidth) + "x" +
              std::to_string(limits.maxHeight);
        return std::nullopt;
    }
    // The 4 asks for RGBA whatever the file holds, which the row length of width * 4 below relies
    // on.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (pixels == nullptr) {
        why = std::string("the picture cannot be decoded: ") + stbi_failure_reason();
        return std::nullopt;
    }
    if (folder_.empty()) {
        stbi_image_free(pixels);
        why = "there is no folder to keep the picture in";
        return std::nullopt;
    }
    // The counter rises before the write, so a failed write uses up its number too.
    const std::filesystem::path file = folder_ / ("picture_" + std::to_string(++written_) + ".png");
    const bool written = stbi_write_png(file.c_str(), width, height, 4, pixels, width * 4) != 0;
    stbi_image_free(pixels);
    if (!written) {
        why = "the picture cannot be written to " + file.string();
        return std::nullopt;
    }
    return platform::StoredPicture{file.string(), width, height};
}

}  // namespace backends
