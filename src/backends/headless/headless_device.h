// Device facts that a test sets at will. The defaults describe a desktop-like device in
// English with no Android API level, reading the build's data folder.
#pragma once

#include "platform/device.h"

namespace headless {

class HeadlessDevice final : public platform::Device {
  public:
    HeadlessDevice();

    platform::SystemLanguage systemLanguage() const override { return language; }
    platform::LocalDateTime LocalNow() const override { return now; }
    std::string appVersion() const override { return version; }
    std::string productName() const override { return product; }
    int apiLevel() const override { return api; }
    platform::RuntimePlatform platform() const override { return runtime; }
    std::string streamingDataPath() const override { return dataPath; }
    std::string persistentDataPath() const override { return userPath; }
    int displaySystemHeight() const override { return systemHeight; }
    float dpi() const override { return screenDpi; }

    platform::SystemLanguage language = platform::SystemLanguage::English;
    platform::LocalDateTime now{2026, 12, 23, 10, 30, 0};
    std::string version;
    std::string product = "Pelko Playroom";
    int api = 0;
    platform::RuntimePlatform runtime = platform::RuntimePlatform::Headless;
    std::string dataPath;
    std::string userPath = ".";
    // The headless screen's own height (HeadlessDriver's default): no reserved space.
    int systemHeight = 1920;
    float screenDpi = 160.0f;
};

}  // namespace headless
