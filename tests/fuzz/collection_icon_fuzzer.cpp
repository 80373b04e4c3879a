// Any bytes the configuration host gives as a collection icon are stored within the limits or
// refused with a reason, never a crash, undefined behaviour or a read outside the input; a
// stored picture is a file of its own within the limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "backends/pictures/stored_picture_decoder.h"
#include "engine/log.h"

namespace {
std::unique_ptr<backends::StoredPictureDecoder> decoder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::SetConsoleEnabled(false);
    decoder = std::make_unique<backends::StoredPictureDecoder>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const platform::PictureLimits limits;  // the app's own
    std::string why;
    const auto picture = decoder->Decode(bytes, limits, why);
    if (!picture) {
        if (why.empty()) {
            std::abort();  // a refusal always says why
        }
        return 0;
    }
    std::error_code error;
    if (picture->width <= 0 || picture->height <= 0 || picture->width > limits.maxWidth ||
        picture->height > limits.maxHeight ||
        !std::filesystem::is_regular_file(picture->texture, error)) {
        std::abort();
    }
    std::filesystem::remove(picture->texture, error);  // a long run would fill the folder
    return 0;
}
