// The device's cameras: the list of capture devices with their facing, and sources opened by
// name that deliver the newest frame. A source is released by destroying it; a paused source
// keeps its last frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct CameraDevice {
    // Unique and stable for as long as the device stays plugged in.
    std::string name;
    bool isFrontFacing = false;
};

// 8-bit RGB, rows from the top, `width` * 3 bytes a row.
struct CameraFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    // Grows with every frame the source delivers; 0 before the first.
    std::uint64_t sequence = 0;
};

class CameraSource {
  public:
    virtual ~CameraSource() = default;

    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    [[nodiscard]] virtual bool isPlaying() const = 0;
    // Frame size the device granted (it may differ from the one asked for).
    [[nodiscard]] virtual int width() const = 0;
    [[nodiscard]] virtual int height() const = 0;
    // How far the frames are turned, in degrees, and whether they arrive upside down.
    [[nodiscard]] virtual int videoRotationAngle() const { return 0; }
    [[nodiscard]] virtual bool videoVerticallyMirrored() const { return false; }
    // Copies the newest frame into `frame` when it is newer than `frame.sequence`.
    virtual bool LatestFrame(CameraFrame& frame) = 0;
};

class Cameras {
  public:
    virtual ~Cameras() = default;

    [[nodiscard]] virtual std::vector<CameraDevice> devices() = 0;
    // None, with a log line, when the device is unknown, busy or not allowed.
    [[nodiscard]] virtual std::unique_ptr<CameraSource> Open(const std::string& name,
                                                             int requestedWidth,
                                                             int requestedHeight,
                                                             int requestedFps) = 0;
};

}  // namespace platform
