#include "backends/sdl/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace desktop {

InstanceLock::InstanceLock(const std::filesystem::path& folder) : file_(folder / "pelko.lock") {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    bool writable = true;
    fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        // A read-only folder may still hold the file from an earlier run; flock needs no
        // write access.
        why_ = std::strerror(errno);
        writable = false;
        fd_ = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd_ < 0) {
        return;
    }
    why_.clear();
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) {
            why_ = std::strerror(errno);
            return;
        }
        state_ = State::HeldElsewhere;
        char text[32] = {};
        if (::pread(fd_, text, sizeof text - 1, 0) > 0) {
            holder_ = std::strtol(text, nullptr, 10);
        }
        ::close(fd_);
        fd_ = -1;
        return;
    }
    state_ = State::Held;
    // Only a second start's message needs the process id; a failed write just leaves it out.
    if (writable && ::ftruncate(fd_, 0) == 0) {
        const std::string pid = std::to_string(::getpid()) + "\n";
        [[maybe_unused]] const ssize_t written = ::pwrite(fd_, pid.data(), pid.size(), 0);
    }
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) {
        ::close(fd_);  // releases the lock; the file stays for the next run
    }
}

}  // namespace desktop
