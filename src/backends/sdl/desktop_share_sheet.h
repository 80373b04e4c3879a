// Shares a saved photo through the desktop's chooser: the OpenURI portal's OpenFile, handed
// the open file and asked to let the user choose the application; when no portal answers, the
// file is opened with xdg-open (started with an argument vector, never a shell, and reaped).
// The work runs on a thread of its own, so the main loop never waits for D-Bus.
#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/share.h"

namespace desktop {

class DesktopShareSheet final : public platform::ShareSheet {
  public:
    // `opener` is the fallback program, looked up on PATH.
    explicit DesktopShareSheet(std::string opener = "xdg-open", bool usePortal = true);
    ~DesktopShareSheet() override;
    DesktopShareSheet(const DesktopShareSheet&) = delete;
    DesktopShareSheet& operator=(const DesktopShareSheet&) = delete;

    void ShareFile(const std::filesystem::path& file) override;

  private:
    void Run(std::filesystem::path file);

    std::string opener_;
    bool usePortal_;
    std::mutex mutex_;
    std::vector<std::thread> workers_;
};

// Asks the OpenURI portal on the session bus to open `file`; false when no portal answered.
[[nodiscard]] bool OpenWithPortal(const std::filesystem::path& file);
// Runs `opener file` and waits for it; false when it could not start or failed.
[[nodiscard]] bool OpenWithProgram(const std::string& opener, const std::filesystem::path& file);

}  // namespace desktop
