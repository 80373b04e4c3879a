// One app instance per data folder: a lock file in the folder, held with flock for as long as
// this object lives. The lock goes with the process, so a crashed instance never leaves the
// folder locked, and it is not inherited by programs the app starts.
#pragma once

#include <filesystem>
#include <string>

namespace desktop {

class InstanceLock {
  public:
    enum class State {
        Held,           // this process is the folder's one instance
        HeldElsewhere,  // another process holds it
        Unavailable,    // no lock file can be made or opened there (see why())
    };

    explicit InstanceLock(const std::filesystem::path& folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    [[nodiscard]] State state() const { return state_; }
    // With HeldElsewhere: the holder's process id as it wrote it, or 0 when unknown.
    [[nodiscard]] long holder() const { return holder_; }
    [[nodiscard]] const std::string& why() const { return why_; }
    [[nodiscard]] const std::filesystem::path& file() const { return file_; }

  private:
    std::filesystem::path file_;
    int fd_ = -1;
    State state_ = State::Unavailable;
    long holder_ = 0;
    std::string why_;
};

}  // namespace desktop
