// The user's photo gallery: a picture is encoded as JPEG and written into an album folder
// under a file name, away from the main loop; the answer comes back on the main loop.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/render/pixel_image.h"

namespace platform {

struct GallerySaveResult {
    bool saved = false;
    // The file written, which may carry a "_1", "_2", ... suffix when the name was taken.
    std::filesystem::path file;
};

class Gallery {
  public:
    virtual ~Gallery() = default;

    // Encodes `image` at `quality` (1 to 100) and writes it durably as `album`/`fileName`,
    // never replacing a file; `done` runs on the main loop once the file is complete on disk
    // (or has failed, with a log line and no file left behind).
    virtual void Save(engine::PixelImage image, int quality, const std::string& album,
                      const std::string& fileName,
                      std::function<void(const GallerySaveResult&)> done) = 0;
};

}  // namespace platform
