// Decodes downloaded PNG and JPEG pictures with the house ads' readers (libpng, libjpeg-turbo)
// once their byte count and the size their header gives are within the limits, and writes each
// as a PNG file of its own in a temporary folder that goes with the decoder; the renderer reads
// them from there.
#pragma once

#include <filesystem>

#include "platform/pictures.h"

namespace backends {

class StoredPictureDecoder final : public platform::PictureDecoder {
  public:
    StoredPictureDecoder();
    ~StoredPictureDecoder() override;
    StoredPictureDecoder(const StoredPictureDecoder&) = delete;
    StoredPictureDecoder& operator=(const StoredPictureDecoder&) = delete;

    std::optional<platform::StoredPicture> Decode(std::string_view bytes,
                                                  const platform::PictureLimits& limits,
                                                  std::string& why) override;

    [[nodiscard]] const std::filesystem::path& folder() const { return folder_; }

  private:
    std::filesystem::path folder_;
    int written_ = 0;  // each picture gets a new name: the renderer keeps textures by path
};

}  // namespace backends
