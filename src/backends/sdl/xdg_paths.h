// Per-user folders of the desktop, after the XDG base directory rules.
#pragma once

#include <filesystem>
#include <string>

namespace desktop {

// The app's read-only data folder: <prefix>/share/pelko beside an installed program, else the
// data folder of the build tree the program was built in.
[[nodiscard]] std::filesystem::path AppDataFolder();

// $XDG_DATA_HOME/pelko, or ~/.local/share/pelko when it is unset or not absolute.
[[nodiscard]] std::filesystem::path UserDataFolder();

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it when this goes.
class TemporaryFolder {
  public:
    explicit TemporaryFolder(const std::string& prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // Empty when no folder could be made.
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace desktop
