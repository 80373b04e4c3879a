// The height the house-ad SDK gives a smart banner (the full screen width) on a screen of
// `screenHeight` pixels at `dpi`. One rule for the SDK and for the screens that make room for
// the banner; this is the one place the SDK reads it from.
#pragma once

namespace desktop {

[[nodiscard]] int SmartBannerHeightInPixels(int screenHeight, float dpi);

}  // namespace desktop
