// Device facts of a Linux desktop: the language from the locale variables, the local clock,
// and no Android API level.
#pragma once

#include <filesystem>

#include "platform/device.h"

namespace desktop {

class DesktopDevice final : public platform::Device {
  public:
    DesktopDevice(std::filesystem::path dataFolder, std::filesystem::path userFolder);

    platform::SystemLanguage systemLanguage() const override { return language_; }
    platform::LocalDateTime LocalNow() const override;
    std::string appVersion() const override;
    std::string productName() const override;
    // Below 24, the only comparison the app makes with it.
    int apiLevel() const override { return 0; }
    platform::RuntimePlatform platform() const override {
        return platform::RuntimePlatform::LinuxPlayer;
    }
    std::string streamingDataPath() const override { return dataFolder_.string(); }
    std::string persistentDataPath() const override { return userFolder_.string(); }
    // A desktop window reserves nothing: the display's height is the window's usable height.
    int displaySystemHeight() const override { return windowHeight_; }
    float dpi() const override { return dpi_; }
    // The window session reports the height of the app's drawing area and its density.
    void SetWindow(int usableHeight, float dpi) {
        windowHeight_ = usableHeight;
        dpi_ = dpi;
    }

  private:
    platform::SystemLanguage language_;
    std::filesystem::path dataFolder_;
    std::filesystem::path userFolder_;
    int windowHeight_ = 0;
    float dpi_ = 160.0f;
};

// The language of LC_ALL, LC_MESSAGES or LANG, the first that is set and not empty.
[[nodiscard]] platform::SystemLanguage LanguageFromEnvironment();

}  // namespace desktop
