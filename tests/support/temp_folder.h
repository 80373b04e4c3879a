// A fresh folder under the system's temporary directory, removed with everything in it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace testing_support {

class TempFolder {
  public:
    TempFolder() {
        // mkdtemp replaces the six X's inside the buffer it is given, so the pattern has to be a
        // writable string, and it holds the new folder's real name afterwards.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pelko-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) != nullptr ? std::filesystem::path(pattern)
                                                   : std::filesystem::temp_directory_path();
    }
    ~TempFolder() {
        // With an error code, a failed removal is reported there instead of thrown out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    [[nodiscard]] std::filesystem::path operator/(const std::string& name) const {
        return path_ / name;
    }

  private:
    std::filesystem::path path_;
};

}  // namespace testing_support
