// The gallery name of a photo: "TalkingPhoto_" and the local date and time in plain decimals
// without leading zeros or separators, then ".jpg" (TalkingPhoto_202435789.jpg for 5 March 2024
// at 07:08:09).
#pragma once

#include <string>

#include "platform/device.h"

namespace pelko {

[[nodiscard]] std::string PhotoFileName(const platform::LocalDateTime& when);

inline constexpr const char* kPhotoAlbum = "TalkingGallery";
inline constexpr int kPhotoQuality = 75;

}  // namespace pelko
