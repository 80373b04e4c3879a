/*
 * Passes accepted addresses to an opener program running as a child process, and answers the quit,
 * background and installed-app requests for the desktop. Each started child's pid is kept in
 * children_: OpenUrl clears out the ended ones without blocking before it starts another, and the
 * destructor waits for the rest. No lock guards that list, so calls that touch it must not
 * overlap, while the quit request is an atomic flag.
 */
#include "backends/sdl/xdg_open_activity.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "engine/log.h"

extern char** environ;

namespace desktop {

XdgOpenActivity::~XdgOpenActivity() {
    // An ended child stays a zombie until it is waited for, so this blocks on the openers still
    // listed.
    WaitForOpeners();
}

bool XdgOpenActivity::OpenUrl(const std::string& url) {
    ReapFinished();
    if (!platform::IsOpenableUrl(url) && !platform::IsOpenableMailto(url)) {
        engine::log::Warning("Activity: refused to open \"" + url +
                             "\": only https addresses and plain mail addresses");
        return false;
    }
    // The argument vector wants writable char pointers, so both strings are copied into
    // null-terminated buffers that live past the call.
    std::vector<char> program(opener_.begin(), opener_.end());
    program.push_back('\0');
    std::vector<char> argument(url.begin(), url.end());
    argument.push_back('\0');
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // posix_spawnp returns the error number instead of setting errno. Success means that the
    // opener was started, not that it could open the address; its exit status is not looked at.
    const int error = posix_spawnp(&child, program.data(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        engine::log::Error("Activity: cannot start " + opener_ + ": " + std::strerror(error));
        return false;
    }
    children_.push_back(child);
    engine::log::Info("Activity: opening " + url);
    return true;
}

void XdgOpenActivity::Quit() {
    // exchange gives back the old value, so repeated requests log one line.
    if (!quitRequested_.exchange(true)) {
        engine::log::Info("Activity: the app is quitting");
    }
}

void XdgOpenActivity::MoveTaskToBack(bool /*nonRoot*/) {
    engine::log::Info("Activity: going to the background");
    if (sendToBackground) {
        sendToBackground();
    }
}

namespace {

// $XDG_DATA_HOME (or ~/.local/share) first, then $XDG_DATA_DIRS (or /usr/local/share and
// /usr/share); relative entries are ignored, as the rules ask.
std::vector<std::filesystem::path> DataFolders() {
    std::vector<std::filesystem::path> folders;
    const char* home = std::getenv("XDG_DATA_HOME");
    if (home != nullptr && std::filesystem::path(home).is_absolute()) {
        folders.emplace_back(home);
    } else if (const char* user = std::getenv("HOME");
               user != nullptr && std::filesystem::path(user).is_absolute()) {
        folders.push_back(std::filesystem::path(user) / ".local/share");
    }
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    // An empty XDG_DATA_DIRS counts as unset. An empty entry, as in "/a::/b", is not absolute and
    // drops out below.
    std::stringstream list(dirs != nullptr && *dirs != '\0' ? dirs : "/usr/local/share:/usr/share");
    for (std::string entry; std::getline(list, entry, ':');) {
        if (std::filesystem::path(entry).is_absolute()) {
            folders.emplace_back(entry);
        }
    }
    return folders;
}

}  // namespace

bool XdgOpenActivity::IsAppInstalled(const std::string& packageName) {
    // The name becomes part of a file path below, so it has to pass this check first.
    if (!platform::IsValidPackageName(packageName)) {
        return false;
    }
    for (const auto& folder : DataFolders()) {
        // With an error code, a folder that cannot be read counts as holding no entry instead of
        // throwing.
        std::error_code error;
        if (std::filesystem::is_regular_file(folder / "applications" / (packageName + ".desktop"),
                                             error)) {
            return true;
        }
    }
    return false;
}

void XdgOpenActivity::ReapFinished() {
    std::erase_if(children_, [](int child) {
        int status = 0;
        // With WNOHANG the result is 0 while the child runs, its pid once it is reaped and -1 on
        // an error; the last two drop the entry.
        return waitpid(child, &status, WNOHANG) != 0;
    });
}

void XdgOpenActivity::WaitForOpeners() {
    for (const int child : children_) {
        int status = 0;
        waitpid(child, &status, 0);
    }
    children_.clear();
}

}  // namespace desktop
