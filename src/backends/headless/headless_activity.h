// The headless activity: records every address the app asks to open, and hands none on; counts
// the requests to quit and to go to the background without ending anything; knows the
// installed apps a test names.
#pragma once

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/log.h"
#include "platform/activity.h"

namespace headless {

class HeadlessActivity final : public platform::Activity {
  public:
    bool OpenUrl(const std::string& url) override {
        std::lock_guard lock(mutex_);
        requested_.push_back(url);
        if (!platform::IsOpenableUrl(url) && !platform::IsOpenableMailto(url)) {
            engine::log::Warning("Activity: refused to open \"" + url + "\"");
            return false;
        }
        opened_.push_back(url);
        return true;
    }

    void Quit() override {
        std::lock_guard lock(mutex_);
        ++quitRequests_;
        engine::log::Info("Activity: the app was asked to quit");
    }
    [[nodiscard]] int quitRequests() const {
        std::lock_guard lock(mutex_);
        return quitRequests_;
    }

    void MoveTaskToBack(bool /*nonRoot*/) override {
        std::lock_guard lock(mutex_);
        ++movedToBack_;
    }

    bool IsAppInstalled(const std::string& packageName) override {
        std::lock_guard lock(mutex_);
        return platform::IsValidPackageName(packageName) && installed_.contains(packageName);
    }

    void Install(const std::string& packageName) {
        std::lock_guard lock(mutex_);
        installed_.insert(packageName);
    }
    [[nodiscard]] int movedToBack() const {
        std::lock_guard lock(mutex_);
        return movedToBack_;
    }

    // Every address asked for, and the ones that would have been opened.
    [[nodiscard]] std::vector<std::string> requested() const {
        std::lock_guard lock(mutex_);
        return requested_;
    }
    [[nodiscard]] std::vector<std::string> opened() const {
        std::lock_guard lock(mutex_);
        return opened_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> requested_;
    std::vector<std::string> opened_;
    int quitRequests_ = 0;
    std::set<std::string> installed_;
    int movedToBack_ = 0;
};

}  // namespace headless
