// Hands a saved file to the desktop's or the phone's share chooser; what the user does there
// is outside the app, so there is no answer.
#pragma once

#include <filesystem>

namespace platform {

class ShareSheet {
  public:
    virtual ~ShareSheet() = default;

    virtual void ShareFile(const std::filesystem::path& file) = 0;
};

}  // namespace platform
