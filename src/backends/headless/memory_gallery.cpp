/*
 * Stores a picture under a free key and reports the outcome through the main loop, or directly
 * when there is none. A refused or invalid picture is logged and reported with a default result.
 */
#include "backends/headless/memory_gallery.h"

#include "engine/log.h"
#include "engine/main_loop_queue.h"
#include "platform/services.h"

namespace headless {

void MemoryGallery::Save(engine::PixelImage image, int quality, const std::string& album,
                         const std::string& fileName,
                         std::function<void(const platform::GallerySaveResult&)> done) {
    platform::GallerySaveResult result;
    if (refuse || !image.valid()) {
        engine::log::Error("The photo " + fileName + " could not be saved to the gallery");
    } else {
        const std::filesystem::path name(fileName);
        std::string key = album + "/" + fileName;
        // No stored photo is overwritten: with "a/p.png" and "a/p_1.png" taken, the next save of
        // "p.png" becomes "a/p_2.png".
        for (int n = 1; photos.contains(key); ++n) {
            key = album + "/" + name.stem().string() + "_" + std::to_string(n) +
                  name.extension().string();
        }
        photos[key] = Photo{std::move(image), quality};
        result = {true, key};
    }
    if (!done) {
        return;
    }
    if (engine::MainLoopQueue* loop = platform::MainLoop()) {
        // Captures the result by value, since the local is gone when the callback runs.
        loop->Post([done = std::move(done), result] { done(result); });
    } else {
        done(result);
    }
}

}  // namespace headless
