// The desktop activity: an https address is handed to the desktop's opener (xdg-open), started
// with an argument vector and no shell, so nothing in the address is ever interpreted. Going to
// the background minimises the window (the window session says how); an app counts as
// installed when the XDG application folders hold a desktop entry named after its id.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "platform/activity.h"

namespace desktop {

class XdgOpenActivity final : public platform::Activity {
  public:
    // `opener` is the program to start, looked up on PATH; tests give a recording one.
    explicit XdgOpenActivity(std::string opener = "xdg-open") : opener_(std::move(opener)) {}
    ~XdgOpenActivity() override;
    XdgOpenActivity(const XdgOpenActivity&) = delete;
    XdgOpenActivity& operator=(const XdgOpenActivity&) = delete;

    bool OpenUrl(const std::string& url) override;
    void Quit() override;
    [[nodiscard]] bool quitRequested() const { return quitRequested_; }
    void MoveTaskToBack(bool nonRoot) override;
    bool IsAppInstalled(const std::string& packageName) override;

    // What going to the background does; without one it is only logged.
    std::function<void()> sendToBackground;

    // Waits for the openers started so far (they hand the address on and end).
    void WaitForOpeners();

  private:
    void ReapFinished();

    std::string opener_;
    std::vector<int> children_;
    std::atomic<bool> quitRequested_{false};
};

}  // namespace desktop
