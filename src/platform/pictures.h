// Pictures that arrive while the app runs (downloaded icons): checked against limits before
// anything is decoded, then kept where the renderer reads its pictures, so an image's sprite
// can show them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct PictureLimits {
    std::size_t maxBytes = 256 * 1024;
    int maxWidth = 512;
    int maxHeight = 512;
};

struct StoredPicture {
    // The path a sprite's `texture` names.
    std::string texture;
    int width = 0;
    int height = 0;
};

class PictureDecoder {
  public:
    virtual ~PictureDecoder() = default;
    // The stored picture; nothing, with `why` set, when the bytes are over the limit, the
    // header gives a size over the limits, or the bytes are not a PNG or JPEG picture.
    [[nodiscard]] virtual std::optional<StoredPicture> Decode(std::string_view bytes,
                                                              const PictureLimits& limits,
                                                              std::string& why) = 0;
};

}  // namespace platform
