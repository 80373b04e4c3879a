// Any bytes given as a house-ad creative document are read or refused with a reason, never a
// crash or undefined behaviour; a creative that is read passes the checks its users rely on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "backends/sdl/ad_creative.h"
#include "engine/log.h"
#include "platform/activity.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto creative = desktop::ParseAdCreative(text, why);
    if (!creative) {
        if (why.empty()) {
            std::abort();  // a refusal always says why
        }
        return 0;
    }
    const bool pictureOk =
        creative->picture.starts_with('/') || platform::IsOpenableUrl(creative->picture);
    if (!pictureOk || !platform::IsOpenableUrl(creative->clickUrl) ||
        creative->closeAfterSeconds < 0 || creative->closeAfterSeconds > 30) {
        std::abort();
    }
    return 0;
}
