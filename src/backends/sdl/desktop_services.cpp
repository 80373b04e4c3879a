/*
 * Builds the services first and then installs pointers to them. The destructor body puts the
 * previous set back before the members are destroyed, so the installed pointers do not outlive
 * them.
 */
#include "backends/sdl/desktop_services.h"

#include "pelko_build_info.h"

namespace desktop {
namespace {

HttpSettings WithUserAgent(HttpSettings settings) {
    // A caller's own agent text is kept.
    if (settings.userAgent.empty()) {
        settings.userAgent = "PelkoPlayroom/" PELKO_VERSION " (Linux)";
    }
    return settings;
}

}  // namespace

DesktopServices::DesktopServices(const std::filesystem::path& dataFolder,
                                 const std::filesystem::path& userFolder, HttpSettings httpSettings)
    : device(dataFolder, userFolder),
      prefs(userFolder / "preferences.db"),
      analytics(userFolder / "analytics.db", PELKO_VERSION),
      http(WithUserAgent(std::move(httpSettings))),
      previous_(platform::Installed()) {
    platform::Install({&prefs, &device, &analytics, &http});
}

DesktopServices::~DesktopServices() {
    platform::Install(previous_);
}

}  // namespace desktop
