// Any bytes given as a house-ad picture are decoded within the limits or refused with a
// reason; a decoded picture is exactly width x height RGBA pixels within the limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "backends/sdl/ad_creative.h"
#include "engine/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Smaller than the app's limits so that a run spends its time decoding, not allocating.
    const desktop::PictureLimits limits{64 * 1024, 512, 256 * 1024};
    std::string why;
    const auto picture = desktop::DecodeAdPicture(bytes, limits, why);
    if (!picture) {
        if (why.empty()) {
            std::abort();
        }
        return 0;
    }
    if (picture->width <= 0 || picture->height <= 0 || picture->width > limits.maxSide ||
        picture->height > limits.maxSide ||
        picture->rgba.size() != static_cast<std::size_t>(picture->width) *
                                    static_cast<std::size_t>(picture->height) * 4) {
        std::abort();
    }
    return 0;
}
