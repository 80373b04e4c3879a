/*
 * Works out the paths of the app's data and the user's files, and makes scratch folders that
 * remove themselves. The two path functions create nothing on disk, and failed lookups lead to a
 * fallback path.
 */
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
        // languages.json is the marker of an installed data folder; without it the build's folder
        // is returned.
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
        // home may now point into getpwuid's static storage, so it is copied into a path before
        // returning.
        const passwd* entry = getpwuid(getuid());
        home = entry != nullptr ? entry->pw_dir : "/tmp";
    }
    return std::filesystem::path(home) / ".local" / "share" / "pelko";
}

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) {
        base = "/tmp";
    }
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so pattern then holds the real name. On failure path_
    // stays empty and the destructor removes nothing.
    if (mkdtemp(pattern.data()) != nullptr) {
        path_ = pattern;
    }
}

TemporaryFolder::~TemporaryFolder() {
    if (!path_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
}

}  // namespace desktop
