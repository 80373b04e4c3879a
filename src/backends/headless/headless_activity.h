// The headless activity: records every address the app asks to open, and hands none on, and
// counts the requests to quit without ending anything.
#pragma once

#include <mutex>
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
};

}  // namespace headless
