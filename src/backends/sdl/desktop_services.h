// The desktop platform: preferences and the analytics record as SQLite files in the user's
// data folder, the Linux device facts and the curl HTTP client; installed as the platform
// services for as long as this object lives.
#pragma once

#include <filesystem>

#include "backends/sdl/curl_http_client.h"
#include "backends/sdl/desktop_device.h"
#include "backends/sdl/sqlite_analytics_sdk.h"
#include "backends/sdl/sqlite_preference_store.h"
#include "platform/services.h"

namespace desktop {

class DesktopServices {
  public:
    // `dataFolder` is the read-only data shipped with the app; `userFolder` holds what the
    // app writes (created when missing).
    DesktopServices(const std::filesystem::path& dataFolder,
                    const std::filesystem::path& userFolder, HttpSettings httpSettings = {});
    ~DesktopServices();
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    DesktopDevice device;
    SqlitePreferenceStore prefs;
    SqliteAnalyticsSdk analytics;
    CurlHttpClient http;

  private:
    platform::Services previous_;
};

}  // namespace desktop
