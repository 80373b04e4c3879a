#include "backends/sdl/xdg_open_activity.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>

#include "engine/log.h"

extern char** environ;

namespace desktop {

XdgOpenActivity::~XdgOpenActivity() {
    WaitForOpeners();
}

bool XdgOpenActivity::OpenUrl(const std::string& url) {
    ReapFinished();
    if (!platform::IsOpenableUrl(url) && !platform::IsOpenableMailto(url)) {
        engine::log::Warning("Activity: refused to open \"" + url +
                             "\": only https addresses and plain mail addresses");
        return false;
    }
    std::vector<char> program(opener_.begin(), opener_.end());
    program.push_back('\0');
    std::vector<char> argument(url.begin(), url.end());
    argument.push_back('\0');
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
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
    if (!quitRequested_.exchange(true)) {
        engine::log::Info("Activity: the app is quitting");
    }
}

void XdgOpenActivity::ReapFinished() {
    std::erase_if(children_, [](int child) {
        int status = 0;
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
