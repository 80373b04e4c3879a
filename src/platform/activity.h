// The app's activity on the device: what it asks of the operating system outside its own
// screen. Opening an address hands it to the browser, the store or the mail program; only https
// addresses and plain mailto: addresses are opened, anything else is refused with a log line.
#pragma once

#include <string>

namespace platform {

class Activity {
  public:
    virtual ~Activity() = default;
    // True when the address was handed on.
    virtual bool OpenUrl(const std::string& url) = 0;
    // Ends the app, as leaving it by the system's own means would: the main loop stops at the
    // end of the current frame.
    virtual void Quit() = 0;
    // Sends the app to the background without closing it; the app is paused until it is
    // brought back. `nonRoot`: also from an activity that is not the task's first.
    virtual void MoveTaskToBack(bool nonRoot) = 0;
    // Whether the app with this package name is installed. Only names that pass
    // IsValidPackageName are looked up; any other is not installed.
    [[nodiscard]] virtual bool IsAppInstalled(const std::string& packageName) = 0;
};

// Letters, digits and underscores in at least two dot-separated segments, each starting with a
// letter, at most 150 characters: the names a store accepts, and nothing a path could
// misread.
[[nodiscard]] bool IsValidPackageName(const std::string& packageName);

// Whether `url` is an https address that is safe to hand to another program: "https://", a
// host, no spaces or control characters.
[[nodiscard]] bool IsOpenableUrl(const std::string& url);
// Whether `url` is "mailto:" with one plain address and at most a percent-encoded subject, so
// the mail program is given nothing but where to write and what about.
[[nodiscard]] bool IsOpenableMailto(const std::string& url);

}  // namespace platform
