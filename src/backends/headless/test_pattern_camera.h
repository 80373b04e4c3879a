// Cameras that film a test pattern: an asymmetric picture (a bright marker in the top-left
// corner, a colour ramp across, a bar that moves with the clock), so a test can tell a turned or
// mirrored photo from an upright one. It has as many devices as it is given, can be told to
// refuse opening, and lets each device be open once at a time, as real cameras do.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/camera.h"

namespace headless {

class TestPatternCameras final : public platform::Cameras {
  public:
    struct Device {
        platform::CameraDevice info;
        int width = 1280;
        int height = 720;
        // Opening fails with a log line, as a busy camera's does.
        bool failToOpen = false;
    };

    // `clock` gives the seconds that decide which frame a source shows.
    explicit TestPatternCameras(std::vector<Device> devices, std::function<double()> clock);
    // The usual pair: a back camera and a front one.
    static std::vector<Device> BackAndFront();

    std::vector<platform::CameraDevice> devices() override;
    std::unique_ptr<platform::CameraSource> Open(const std::string& name, int requestedWidth,
                                                 int requestedHeight, int requestedFps) override;

    [[nodiscard]] Device* Find(const std::string& name);
    [[nodiscard]] bool isOpen(const std::string& name) const;
    // How many times a device was opened, for tests of release and reopen.
    [[nodiscard]] int opens(const std::string& name) const;

    // The pattern's pixel at (x, y), y from the top, for frame `frameIndex`.
    static void PatternPixel(int x, int y, int width, int height, std::uint64_t frameIndex,
                             std::uint8_t rgb[3]);

  private:
    class Source;
    std::vector<Device> devices_;
    std::function<double()> clock_;
    std::shared_ptr<std::map<std::string, bool>> open_ =
        std::make_shared<std::map<std::string, bool>>();
    std::map<std::string, int> opens_;
};

}  // namespace headless
