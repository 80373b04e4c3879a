// A gallery in memory for tests: it keeps every picture it is given under its album and file
// name (adding "_1", "_2", ... as the desktop one does when a name is taken) and answers on the
// main loop's next frame, as a worker would. It can be told to refuse.
#pragma once

#include <map>
#include <string>

#include "platform/gallery.h"

namespace headless {

class MemoryGallery final : public platform::Gallery {
  public:
    struct Photo {
        engine::PixelImage image;
        int quality = 0;
    };

    void Save(engine::PixelImage image, int quality, const std::string& album,
              const std::string& fileName,
              std::function<void(const platform::GallerySaveResult&)> done) override;

    // "album/file" to photo.
    std::map<std::string, Photo> photos;
    bool refuse = false;
};

}  // namespace headless
