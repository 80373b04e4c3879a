/*
 * Finds video capture nodes and streams RGB frames from them through memory-mapped driver buffers.
 * Listing the devices scans the nodes and remembers them; opening looks a name up in that
 * remembered list, settles the format and hands the descriptor to a source. While playing, the
 * source's thread takes filled buffers from the driver, copies the pixels into one slot under a
 * mutex and gives the buffers back. The reader polls that slot by sequence number, so it gets the
 * newest frame and may skip older ones.
 */
#include "backends/sdl/v4l2_cameras.h"

#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/log.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;

// A signal can interrupt the call before it has done its work, so EINTR means try again and is not
// reported as a failure.
int Ioctl(int fd, unsigned long request, void* argument) {
    int result;
    do {
        result = v4l2_ioctl(fd, request, argument);
    } while (result == -1 && errno == EINTR);
    return result;
}

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

// Built into the machine: the USB device above the node says "fixed" (firmware reports
// which ports are internal), or the node hangs off no USB device at all (a platform camera).
bool IsBuiltIn(const fs::path& sysfsFolder, const std::string& node) {
    std::error_code error;
    // The sysfs entry is a symbolic link; resolving it gives the real device path, whose parents
    // can then be walked.
    fs::path device = fs::canonical(sysfsFolder / node / "device", error);
    if (error) {
        return false;
    }
    // The nearest ancestor with a readable "removable" file decides. For a node under
    // .../1-2/1-2:1.0, the interface folder 1-2:1.0 has no such file, so the answer comes from the
    // port device 1-2.
    for (fs::path at = device; !at.empty() && at != at.root_path(); at = at.parent_path()) {
        std::ifstream removable(at / "removable");
        std::string value;
        if (removable && std::getline(removable, value)) {
            return Trimmed(value) == "fixed";
        }
    }
    return device.string().find("/usb") == std::string::npos;
}

// The stable name of a node: its /dev/v4l/by-id link, when it has one.
std::string ByIdPath(const fs::path& deviceFolder, const fs::path& node) {
    std::error_code error;
    const fs::path byId = deviceFolder / "v4l" / "by-id";
    // If the by-id folder is missing, the error code makes this an empty range and the plain node
    // path is returned. The links are compared by the file they lead to, not by their text.
    for (const auto& entry : fs::directory_iterator(byId, error)) {
        std::error_code ignored;
        if (fs::equivalent(entry.path(), node, ignored)) {
            return entry.path().string();
        }
    }
    return node.string();
}

class V4l2Source final : public platform::CameraSource {
  public:
    V4l2Source(int fd, std::string name, int width, int height, int stride)
        : fd_(fd), name_(std::move(name)), width_(width), height_(height), stride_(stride) {}

    // The thread must end before the buffers are unmapped, since it copies from them. The
    // descriptor goes last because stopping the stream still uses it.
    ~V4l2Source() override {
        StopStreaming();
        for (auto& buffer : buffers_) {
            v4l2_munmap(buffer.start, buffer.length);
        }
        v4l2_close(fd_);
    }

    bool MapBuffers() {
        v4l2_requestbuffers request{};
        request.count = 4;
        request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        request.memory = V4L2_MEMORY_MMAP;
        // The driver may grant a different count from the one asked for and writes it back. At
        // least two are required, so that one can be filled while another is copied.
        if (Ioctl(fd_, VIDIOC_REQBUFS, &request) == -1 || request.count < 2) {
            engine::log::Warning("Camera \"" + name_ +
                                 "\" gives no streaming buffers: " + std::strerror(errno));
            return false;
        }
        for (unsigned i = 0; i < request.count; ++i) {
            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            buffer.index = i;
            if (Ioctl(fd_, VIDIOC_QUERYBUF, &buffer) == -1) {
                return false;
            }
            void* start = v4l2_mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_,
                                    buffer.m.offset);
            if (start == MAP_FAILED) {
                return false;
            }
            // Pushed in index order, so that buffers_[i] is the driver's buffer i, as Capture
            // relies on. If a later one fails, the destructor unmaps those already here.
            buffers_.push_back({start, buffer.length});
        }
        return true;
    }

    void Play() override {
        if (streaming_) {
            return;
        }
        // The driver can only fill buffers that are queued, and stopping the stream takes them all
        // off its queue, so they are queued again on each start.
        for (unsigned i = 0; i < buffers_.size(); ++i) {
            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            buffer.index = i;
            Ioctl(fd_, VIDIOC_QBUF, &buffer);
        }
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (Ioctl(fd_, VIDIOC_STREAMON, &type) == -1) {
            engine::log::Warning("Camera \"" + name_ +
                                 "\" does not start: " + std::strerror(errno));
            return;
        }
        streaming_ = true;
        // Set before the thread starts; otherwise Capture could see false and return at once.
        running_ = true;
        thread_ = std::thread([this] { Capture(); });
    }
    void Pause() override { StopStreaming(); }
    void Stop() override { StopStreaming(); }
    bool isPlaying() const override { return streaming_; }
    int width() const override { return width_; }
    int height() const override { return height_; }

    // The caller passes back the frame it got last, whose sequence tells what it has seen. With
    // the slot at 7 and the caller at 5, it receives 7 and never sees 6; asking again returns
    // false until 8 arrives. Sequence 0 means nothing has been captured yet.
    bool LatestFrame(platform::CameraFrame& frame) override {
        std::lock_guard lock(slotMutex_);
        if (slot_.sequence == 0 || slot_.sequence <= frame.sequence) {
            return false;
        }
        frame.width = slot_.width;
        frame.height = slot_.height;
        frame.rgb = slot_.rgb;
        frame.sequence = slot_.sequence;
        return true;
    }

  private:
    struct Buffer {
        void* start;
        std::size_t length;
    };

    void StopStreaming() {
        if (!streaming_) {
            return;
        }
        running_ = false;
        // A thread that left Capture after an error is still joinable, and must be joined before
        // thread_ can be assigned or destroyed.
        if (thread_.joinable()) {
            thread_.join();
        }
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        Ioctl(fd_, VIDIOC_STREAMOFF, &type);
        streaming_ = false;
    }

    void Capture() {
        const auto row = static_cast<std::size_t>(width_) * 3;
        // Rows may be padded in the driver's buffer but are packed in the slot. At 640x480 with
        // 1984 bytes per line, a row is 1920 bytes, the stride 1984 and a full frame 952320 bytes.
        // A reported stride of 0 falls back to 1920.
        const auto stride = std::max(row, static_cast<std::size_t>(stride_));
        const std::size_t frameBytes = stride * static_cast<std::size_t>(height_);
        while (running_) {
            pollfd wait{fd_, POLLIN, 0};
            const int ready = poll(&wait, 1, 100);  // wakes often enough to notice a stop
            if (ready <= 0) {
                continue;
            }
            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            if (Ioctl(fd_, VIDIOC_DQBUF, &buffer) == -1) {
                // The descriptor is non-blocking, so EAGAIN only means that no filled buffer is
                // ready. Any other error ends the thread.
                if (errno != EAGAIN) {
                    engine::log::Warning("Camera \"" + name_ +
                                         "\" stopped delivering: " + std::strerror(errno));
                    return;
                }
                continue;
            }
            // A short frame is not copied, so the slot keeps the previous picture, but its buffer
            // still goes back to the driver below.
            if (buffer.index < buffers_.size() && buffer.bytesused >= frameBytes) {
                std::lock_guard lock(slotMutex_);
                const auto* bytes = static_cast<const std::uint8_t*>(buffers_[buffer.index].start);
                slot_.rgb.resize(row * static_cast<std::size_t>(height_));
                for (int y = 0; y < height_; ++y) {
                    std::memcpy(slot_.rgb.data() + row * static_cast<std::size_t>(y),
                                bytes + stride * static_cast<std::size_t>(y), row);
                }
                slot_.width = width_;
                slot_.height = height_;
                ++slot_.sequence;
            }
            // Returned only after the copy, since the driver may overwrite a queued buffer.
            // Without this the driver would run out of buffers to fill.
            Ioctl(fd_, VIDIOC_QBUF, &buffer);
        }
    }

    int fd_;
    std::string name_;
    int width_;
    int height_;
    int stride_;
    std::vector<Buffer> buffers_;
    bool streaming_ = false;
    // Atomic because the capture thread reads it while another thread clears it; streaming_ is not
    // touched by Capture.
    std::atomic<bool> running_{false};
    std::thread thread_;
    std::mutex slotMutex_;
    platform::CameraFrame slot_;
};

}  // namespace

V4l2Cameras::V4l2Cameras(CameraSettings settings) : settings_(std::move(settings)) {}

std::vector<V4l2Cameras::Node> V4l2Cameras::Scan() const {
    std::vector<Node> nodes;
    std::error_code error;
    std::vector<fs::path> candidates;
    for (const auto& entry : fs::directory_iterator(settings_.deviceFolder, error)) {
        const std::string file = entry.path().filename().string();
        if (file.rfind("video", 0) == 0) {
            candidates.push_back(entry.path());
        }
    }
    // Directory order is unspecified, so sorting keeps the list steady between scans. The order is
    // by text: video10 comes before video2.
    std::sort(candidates.begin(), candidates.end());
    for (const auto& path : candidates) {
        const int fd = v4l2_open(path.c_str(), O_RDWR | O_NONBLOCK);
        if (fd == -1) {
            continue;  // busy or not ours to open: it is listed again on the next look
        }
        v4l2_capability caps{};
        const bool queried = Ioctl(fd, VIDIOC_QUERYCAP, &caps) == 0;
        v4l2_close(fd);
        if (!queried) {
            continue;
        }
        // A webcam's metadata node shares the card name but cannot capture pictures.
        const std::uint32_t capabilities =
            (caps.capabilities & V4L2_CAP_DEVICE_CAPS) != 0 ? caps.device_caps : caps.capabilities;
        // Where the driver fills in device_caps, the bits tested here describe this node alone,
        // while the general capabilities cover the whole physical device.
        if ((capabilities & V4L2_CAP_VIDEO_CAPTURE) == 0 ||
            (capabilities & V4L2_CAP_STREAMING) == 0) {
            continue;
        }
        // The length is bounded by the array, so a card name that fills it without a terminating
        // zero is not read past its end.
        const std::string card(reinterpret_cast<const char*>(caps.card),
                               strnlen(reinterpret_cast<const char*>(caps.card), sizeof caps.card));
        Node node;
        node.path = path;
        // The path in the name tells apart two cameras of the same model, which matters because
        // Open finds a node by this name.
        node.device.name = card + " (" + ByIdPath(settings_.deviceFolder, path) + ")";
        node.device.isFrontFacing = IsBuiltIn(settings_.sysfsFolder, path.filename().string());
        nodes.push_back(std::move(node));
    }
    auto matches = [](const Node& node, const std::string& wanted) {
        return node.device.name == wanted || node.path.string() == wanted;
    };
    for (auto& node : nodes) {
        // The front setting is tested first, so it wins when both settings match the same node.
        if (settings_.front && matches(node, *settings_.front)) {
            node.device.isFrontFacing = true;
        } else if (settings_.back && matches(node, *settings_.back)) {
            node.device.isFrontFacing = false;
        }
    }
    return nodes;
}

std::vector<platform::CameraDevice> V4l2Cameras::devices() {
    // Open searches this stored result and does not scan, so a camera must have been listed by the
    // latest call here before it can be opened.
    nodes_ = Scan();
    std::vector<platform::CameraDevice> list;
    for (const auto& node : nodes_) {
        list.push_back(node.device);
    }
    return list;
}

std::unique_ptr<platform::CameraSource> V4l2Cameras::Open(const std::string& name,
                                                          int requestedWidth, int requestedHeight,
                                                          int requestedFps) {
    auto it = std::find_if(nodes_.begin(), nodes_.end(),
                           [&](const Node& node) { return node.device.name == name; });
    if (it == nodes_.end()) {
        engine::log::Warning("Camera \"" + name + "\" is not connected");
        return nullptr;
    }
    const int fd = v4l2_open(it->path.c_str(), O_RDWR | O_NONBLOCK);
    if (fd == -1) {
        engine::log::Warning("Camera \"" + name + "\" cannot be opened: " + std::strerror(errno));
        return nullptr;
    }
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.width = static_cast<std::uint32_t>(requestedWidth);
    format.fmt.pix.height = static_cast<std::uint32_t>(requestedHeight);
    format.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
    format.fmt.pix.field = V4L2_FIELD_NONE;
    // The driver may succeed yet change the request, so the pixel format is checked again and the
    // source is built from the size that came back, not the one asked for.
    if (Ioctl(fd, VIDIOC_S_FMT, &format) == -1 ||
        format.fmt.pix.pixelformat != V4L2_PIX_FMT_RGB24) {
        engine::log::Warning("Camera \"" + name +
                             "\" cannot deliver RGB pictures: " + std::strerror(errno));
        v4l2_close(fd);
        return nullptr;
    }
    v4l2_streamparm rate{};
    rate.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // The rate is given as seconds per frame, in a fraction: 30 fps becomes 1/30. A request of 0
    // or less becomes 1/1, which avoids a zero denominator.
    rate.parm.capture.timeperframe = {1, static_cast<std::uint32_t>(std::max(1, requestedFps))};
    Ioctl(fd, VIDIOC_S_PARM, &rate);  // a device that keeps its own rate is still usable
    // The source owns the descriptor from here on, so the failure path below closes it by
    // destroying the source.
    auto source = std::make_unique<V4l2Source>(fd, name, static_cast<int>(format.fmt.pix.width),
                                               static_cast<int>(format.fmt.pix.height),
                                               static_cast<int>(format.fmt.pix.bytesperline));
    if (!source->MapBuffers()) {
        return nullptr;
    }
    engine::log::Info("Camera \"" + name + "\" opened at " + std::to_string(source->width()) + "x" +
                      std::to_string(source->height()));
    return source;
}

}  // namespace desktop
