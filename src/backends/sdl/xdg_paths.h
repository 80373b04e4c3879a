// Per-user folders of the desktop, after the XDG base directory rules.
#pragma once

#include <filesystem>

namespace desktop {

// $XDG_DATA_HOME/pelko, or ~/.local/share/pelko when it is unset or not absolute.
[[nodiscard]] std::filesystem::path UserDataFolder();

}  // namespace desktop
