/*
 * Puts pointers to this object's own members into the platform services on construction and
 * restores the earlier set on destruction, so nested instances must end in reverse order of
 * creation.
 */
#include "backends/headless/headless_services.h"

namespace headless {

HeadlessServices::HeadlessServices() : previous_(platform::Installed()) {
    platform::Install({&prefs, &device, &analytics, &http, &microphone, &review, &ads, &activity,
                       &timers, &noCameras, &capture, &gallery, &share, &pictures});
}

void HeadlessServices::InstallCameras(platform::Cameras& cameras) {
    // Starts from a copy of the installed set, so the other services stay as they are.
    platform::Services services = platform::Installed();
    services.cameras = &cameras;
    platform::Install(services);
}

HeadlessServices::~HeadlessServices() {
    platform::Install(previous_);
}

}  // namespace headless
