/*
 * Reads the language once, at construction, so a locale variable changed later has no effect,
 * while the clock is read on every call. The version and product name are fixed at build time.
 */
#include "backends/sdl/desktop_device.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "pelko_build_info.h"

namespace desktop {

platform::SystemLanguage LanguageFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(variable); value != nullptr && value[0] != '\0') {
            return platform::SystemLanguageFromLocale(value);
        }
    }
    return platform::SystemLanguage::Unknown;
}

DesktopDevice::DesktopDevice(std::filesystem::path dataFolder, std::filesystem::path userFolder)
    : language_(LanguageFromEnvironment()),
      dataFolder_(std::move(dataFolder)),
      userFolder_(std::move(userFolder)) {}

platform::LocalDateTime DesktopDevice::LocalNow() const {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::string DesktopDevice::appVersion() const {
    return PELKO_VERSION;
}

std::string DesktopDevice::productName() const {
    return PELKO_PRODUCT_NAME;
}

}  // namespace desktop
