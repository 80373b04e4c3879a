// Per-user folders of the desktop, after the XDG base directory rules.
#pragma once

#include <filesystem>

namespace desktop {

// The app's read-only data folder: <prefix>/share/pelko beside an installed program, else the
// data folder of the build tree the program was built in.
[[nodiscard]] std::filesystem::path AppDataFolder();

// $XDG_DATA_HOME/pelko, or ~/.local/share/pelko when it is unset or not absolute.
[[nodiscard]] std::filesystem::path UserDataFolder();

}  // namespace desktop
