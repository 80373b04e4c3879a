#include "backends/sdl/desktop_services.h"

#include "pelko_build_info.h"

namespace desktop {

DesktopServices::DesktopServices(const std::filesystem::path& dataFolder,
                                 const std::filesystem::path& userFolder)
    : device(dataFolder, userFolder),
      prefs(userFolder / "preferences.db"),
      analytics(userFolder / "analytics.db", PELKO_VERSION),
      previous_(platform::Installed()) {
    platform::Install({&prefs, &device, &analytics});
}

DesktopServices::~DesktopServices() {
    platform::Install(previous_);
}

}  // namespace desktop
