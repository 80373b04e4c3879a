// Any bytes given to the JPEG decoder are decoded or refused, never a crash, an overflowing
// size or a read outside the input; a decoded picture holds width x height RGB pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "backends/sdl/jpeg_codec.h"
#include "engine/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> jpeg(data, data + size);
    const auto image = desktop::DecodeJpeg(jpeg);
    if (image && (image->width <= 0 || image->height <= 0 ||
                  image->rgb.size() != static_cast<std::size_t>(image->width) *
                                           static_cast<std::size_t>(image->height) * 3)) {
        std::abort();
    }
    return 0;
}
