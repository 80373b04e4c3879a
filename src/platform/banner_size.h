// The smart banner's height: the full screen width, and 32 dp high on screens up to 400 dp, 50 dp
// up to 720 dp, 90 dp above, in pixels rounded half to even. The ad SDK sizes its banner by it
// and the screens make room by it, so both read this one rule.
#pragma once

#include <cstdint>

namespace platform {

[[nodiscard]] std::int32_t SmartBannerHeightInPixels(float screenHeight, float dpi);

}  // namespace platform
