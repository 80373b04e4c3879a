// The desktop's cameras through V4L2 (libv4l2 converts whatever the device sends into RGB):
// every node under /dev that can capture video, named by its card and its by-id path; a
// fixed, built-in camera counts as front-facing, any other as back, unless the settings name
// them. A source streams on a thread of its own into a newest-frame slot.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/camera.h"

namespace desktop {

struct CameraSettings {
    // Device names (or /dev paths) that override the built-in guess.
    std::optional<std::string> front;
    std::optional<std::string> back;
    // Where to look for nodes; tests point it at a folder of their own.
    std::filesystem::path deviceFolder = "/dev";
    std::filesystem::path sysfsFolder = "/sys/class/video4linux";
};

class V4l2Cameras final : public platform::Cameras {
  public:
    explicit V4l2Cameras(CameraSettings settings = {});

    std::vector<platform::CameraDevice> devices() override;
    std::unique_ptr<platform::CameraSource> Open(const std::string& name, int requestedWidth,
                                                 int requestedHeight, int requestedFps) override;

  private:
    struct Node {
        platform::CameraDevice device;
        std::filesystem::path path;
    };
    std::vector<Node> Scan() const;

    CameraSettings settings_;
    std::vector<Node> nodes_;
};

}  // namespace desktop
