#include "backends/sdl/xdg_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "pelko_build_info.h"

namespace desktop {

std::filesystem::path AppDataFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path installed =
            (program.parent_path() / PELKO_INSTALLED_DATA_FOLDER).lexically_normal();
        if (std::filesystem::is_regular_file(installed / "languages.json", error)) {
            return installed;
        }
    }
    return PELKO_DATA_FOLDER;
}

std::filesystem::path UserDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "pelko";
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        const passwd* entry = getpwuid(getuid());
        home = entry != nullptr ? entry->pw_dir : "/tmp";
    }
    return std::filesystem::path(home) / ".local" / "share" / "pelko";
}

}  // namespace desktop
