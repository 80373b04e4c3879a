/*
 * Saves photos on a worker thread, so the caller waits for neither the encoding nor the disk. Save
 * queues a job; Work takes jobs in order, checks their names, encodes them, and passes the bytes
 * to WriteNewFile, which gives the file its final name once it is complete. The outcome goes back
 * through the main loop's queue. The mutex guards the job queue and the stop flag, the state
 * shared by both threads.
 */
#include "backends/sdl/pictures_gallery.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "backends/sdl/jpeg_codec.h"
#include "engine/log.h"
#include "engine/main_loop_queue.h"
#include "platform/services.h"

namespace desktop {
namespace {

// A relative or missing HOME falls back to /tmp, so the paths built from it are absolute.
std::filesystem::path HomeFolder() {
    const char* home = std::getenv("HOME");
    return home != nullptr && home[0] == '/' ? std::filesystem::path(home)
                                             : std::filesystem::path("/tmp");
}

// One write call may take just part of the data, so this continues from where the last one
// stopped. An interrupted call is repeated; a result of 0 counts as failure, which keeps the loop
// from spinning.
bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Syncing a file does not sync its directory entry, so the folder is synced too. Errors are
// ignored, as the photo already has its name by then.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

// Goes through the whole text, so the last usable entry wins, and an unusable later one does not
// undo an earlier one. The value must be in double quotes; spaces, tabs and a carriage return
// after the closing quote are dropped first.
std::optional<std::filesystem::path> PicturesDirFromUserDirs(const std::string& userDirsText,
                                                             const std::filesystem::path& home) {
    std::istringstream lines(userDirsText);
    std::string line;
    std::optional<std::filesystem::path> found;
    while (std::getline(lines, line)) {
        const std::string key = "XDG_PICTURES_DIR=";
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) {
            continue;
        }
        std::string value = line.substr(start + key.size());
        while (!value.empty() &&
               (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) {
            value.pop_back();
        }
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
            continue;
        }
        value = value.substr(1, value.size() - 2);
        // This refuses two dots anywhere in the value, even inside a plain name such as "a..b".
        if (value.find("..") != std::string::npos) {
            continue;
        }
        // "$HOME/" is 6 characters: with home /home/u, "$HOME/Photos" gives /home/u/Photos.
        // "$HOME/" alone is skipped, so the home folder itself does not become the gallery. Other
        // variables are not expanded; such a path is skipped.
        if (value.rfind("$HOME/", 0) == 0 && value.size() > 6) {
            found = home / value.substr(6);
        } else if (!value.empty() && value.front() == '/' && value.find('$') == std::string::npos) {
            found = std::filesystem::path(value);
        }
    }
    return found;
}

std::filesystem::path UserPicturesFolder() {
    const std::filesystem::path home = HomeFolder();
    std::filesystem::path config = home / ".config";
    // A relative XDG_CONFIG_HOME is ignored, as the XDG specification asks.
    if (const char* xdgConfig = std::getenv("XDG_CONFIG_HOME");
        xdgConfig != nullptr && xdgConfig[0] == '/') {
        config = xdgConfig;
    }
    std::ifstream file(config / "user-dirs.dirs");
    if (file) {
        std::stringstream text;
        text << file.rdbuf();
        if (auto folder = PicturesDirFromUserDirs(text.str(), home)) {
            return *folder;
        }
    }
    return home / "Pictures";
}

// The file name is joined to the folder as it is, so it must not contain a slash; Work checks that
// before calling. The temporary file is unlinked on success and failure alike: after a rename
// there is nothing left to remove, and after a hard link just the extra name goes.
std::optional<std::filesystem::path> WriteNewFile(const std::filesystem::path& folder,
                                                  const std::string& fileName,
                                                  const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) {
        engine::log::Error("Gallery: nothing to write for " + fileName);
        return std::nullopt;
    }
    std::error_code error;
    // The error is not examined here because the open below fails and logs if the folder is
    // missing.
    std::filesystem::create_directories(folder, error);
    std::random_device random;
    // It lies in the target folder because neither a rename nor a hard link can cross file
    // systems. The random part keeps parallel saves apart, and O_EXCL makes the open fail rather
    // than reuse an existing file.
    const std::filesystem::path temporary =
        folder / ("." + fileName + "." + std::to_string(random()) + ".part");
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        engine::log::Error("Gallery: cannot write in " + folder.string() + ": " +
                           std::strerror(errno));
        return std::nullopt;
    }
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // close can report a late write error, so its result counts as well.
    const bool closed = ::close(fd) == 0;
    std::optional<std::filesystem::path> result;
    if (written && closed) {
        const std::filesystem::path name(fileName);
        // With photo.jpg and photo_1.jpg taken, n = 0 and n = 1 fail with EEXIST and n = 2 gives
        // photo_2.jpg. The tries end at photo_9999.jpg.
        for (int n = 0; n < 10000; ++n) {
            const std::filesystem::path target =
                n == 0 ? folder / fileName
                       : folder / (name.stem().string() + "_" + std::to_string(n) +
                                   name.extension().string());
            // Both fail when the target exists, so no photo is ever replaced; a hard link
            // serves on file systems that cannot rename without replacing.
            if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(),
                            RENAME_NOREPLACE) == 0) {
                result = target;
                break;
            }
            // EINVAL means the file system does not support the flag, ENOSYS that the kernel lacks
            // the call. A failed link sets errno anew, so the check below judges the link's error
            // and a taken name still moves on to the next number.
            if ((errno == EINVAL || errno == ENOSYS) &&
                ::link(temporary.c_str(), target.c_str()) == 0) {
                result = target;
                break;
            }
            if (errno != EEXIST) {
                engine::log::Error("Gallery: cannot name " + target.string() + ": " +
                                   std::strerror(errno));
                break;
            }
        }
    } else {
        engine::log::Error("Gallery: writing " + fileName + " failed");
    }
    ::unlink(temporary.c_str());
    if (result) {
        SyncFolder(folder);
    }
    return result;
}

// The worker may run at once, so worker_ must stay the last member: the mutex, condition and queue
// it uses are then built before it starts.
PicturesGallery::PicturesGallery(std::filesystem::path pictures)
    : pictures_(std::move(pictures)), worker_([this] { Work(); }) {}

// Blocks until the jobs still queued are done. The flag is set under the mutex so that the worker
// cannot miss it between testing its condition and going to sleep.
PicturesGallery::~PicturesGallery() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void PicturesGallery::Save(engine::PixelImage image, int quality, const std::string& album,
                           const std::string& fileName,
                           std::function<void(const platform::GallerySaveResult&)> done) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(image), quality, album, fileName, std::move(done)});
    }
    wake_.notify_one();
}

void PicturesGallery::Work() {
    for (;;) {
        Job job;
        {
            // The lock covers just taking the job, so Save is not held up while a photo is encoded
            // and written.
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) {
                return;  // stopping, with every queued photo written
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        platform::GallerySaveResult result;
        // An album is a single folder name, so slashes and ".." are refused to keep the photo
        // inside the gallery. An empty album passes and puts the photo directly in the Pictures
        // folder.
        if (job.album.find('/') != std::string::npos || job.album.find("..") != std::string::npos ||
            job.fileName.find('/') != std::string::npos || job.fileName.empty()) {
            engine::log::Error("Gallery: refused the name " + job.album + "/" + job.fileName);
        } else if (!job.image.valid()) {
            engine::log::Error("Gallery: no picture for " + job.fileName);
        } else {
            // A failed encoding gives an empty vector, which WriteNewFile refuses, so it needs no
            // check of its own here.
            const std::vector<std::uint8_t> jpeg =
                EncodeJpeg(job.image.pixels, job.image.width, job.image.height, job.image.channels,
                           job.quality);
            if (auto file = WriteNewFile(pictures_ / job.album, job.fileName, jpeg)) {
                result = {true, *file};
                engine::log::Info("Gallery: saved " + file->string());
            }
        }
        if (!result.saved) {
            engine::log::Error("Gallery: the photo could not be saved to the gallery");
        }
        if (job.done) {
            // The callback is posted rather than run on this thread. Without a main loop it is
            // dropped and the caller hears nothing.
            if (engine::MainLoopQueue* loop = platform::MainLoop()) {
                loop->Post([done = std::move(job.done), result] { done(result); });
            }
        }
    }
}

}  // namespace desktop
