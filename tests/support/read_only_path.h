// Makes a file or folder read-only for this process for as long as the object lives: by its
// mode bits, and, where those do not bind (running as root), by the file system's immutable
// flag. `active()` is false when neither could be made to hold.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace testing_support {

class ReadOnlyPath {
  public:
    explicit ReadOnlyPath(std::filesystem::path path) : path_(std::move(path)) {
        std::error_code error;
        mode_ = std::filesystem::status(path_, error).permissions();
        const bool folder = std::filesystem::is_directory(path_, error);
        std::filesystem::permissions(
            path_,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                std::filesystem::perms::group_read | std::filesystem::perms::others_read,
            error);
        if (!Writable(folder)) {
            active_ = true;
            return;
        }
        immutable_ = SetImmutable(true);
        active_ = immutable_ && !Writable(folder);
    }
    ~ReadOnlyPath() {
        if (immutable_) {
            SetImmutable(false);
        }
        std::error_code ignored;
        std::filesystem::permissions(path_, mode_, ignored);
    }
    ReadOnlyPath(const ReadOnlyPath&) = delete;
    ReadOnlyPath& operator=(const ReadOnlyPath&) = delete;

    [[nodiscard]] bool active() const { return active_; }

  private:
    // Whether this process can still create a file in the folder, or open the file to write.
    bool Writable(bool folder) const {
        if (folder) {
            const std::filesystem::path probe = path_ / ".write-probe";
            const int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY, 0600);
            if (fd < 0) {
                return false;
            }
            ::close(fd);
            ::unlink(probe.c_str());
            return true;
        }
        const int fd = ::open(path_.c_str(), O_WRONLY);
        if (fd < 0) {
            return false;
        }
        ::close(fd);
        return true;
    }

    bool SetImmutable(bool on) const {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) {
            return false;
        }
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    std::filesystem::path path_;
    std::filesystem::perms mode_ = std::filesystem::perms::unknown;
    bool immutable_ = false;
    bool active_ = false;
};

}  // namespace testing_support
