#include "backends/headless/headless_services.h"

namespace headless {

HeadlessServices::HeadlessServices() : previous_(platform::Installed()) {
    platform::Install({&prefs, &device, &analytics, &http, &microphone, &review, &ads, &activity,
                       &timers, &pictures});
}

HeadlessServices::~HeadlessServices() {
    platform::Install(previous_);
}

}  // namespace headless
