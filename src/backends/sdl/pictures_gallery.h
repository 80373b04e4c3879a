// The desktop's photo gallery: albums are folders in the user's Pictures folder
// (XDG_PICTURES_DIR of ~/.config/user-dirs.dirs when it is an absolute or $HOME/ path, else
// ~/Pictures). A worker encodes each photo as JPEG and writes it to a hidden temporary file,
// syncs it and links it into place without replacing anything; a taken name gets "_1", "_2", ...
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/gallery.h"

namespace desktop {

// The Pictures folder from the text of a user-dirs.dirs file; none when it names no usable one.
[[nodiscard]] std::optional<std::filesystem::path> PicturesDirFromUserDirs(
    const std::string& userDirsText, const std::filesystem::path& home);
// The Pictures folder of the user running the app.
[[nodiscard]] std::filesystem::path UserPicturesFolder();

// Writes `bytes` as `folder`/`fileName`, or with the first free "_n" suffix; the path written,
// or none (with a log line, and nothing left behind) when it cannot.
[[nodiscard]] std::optional<std::filesystem::path> WriteNewFile(
    const std::filesystem::path& folder, const std::string& fileName,
    const std::vector<std::uint8_t>& bytes);

class PicturesGallery final : public platform::Gallery {
  public:
    // `pictures` is where albums go (UserPicturesFolder() for the user's gallery).
    explicit PicturesGallery(std::filesystem::path pictures);
    ~PicturesGallery() override;
    PicturesGallery(const PicturesGallery&) = delete;
    PicturesGallery& operator=(const PicturesGallery&) = delete;

    void Save(engine::PixelImage image, int quality, const std::string& album,
              const std::string& fileName,
              std::function<void(const platform::GallerySaveResult&)> done) override;

  private:
    struct Job {
        engine::PixelImage image;
        int quality;
        std::string album;
        std::string fileName;
        std::function<void(const platform::GallerySaveResult&)> done;
    };
    void Work();

    std::filesystem::path pictures_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace desktop
