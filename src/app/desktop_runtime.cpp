#include "app/desktop_runtime.h"

#include "platform/http.h"
#include "scenes/drop/drop_scene.h"
#include "scenes/talking/talking_scene.h"
#include "scenes/toolkit/toolkit_demo.h"

namespace pelko {

DesktopRuntime::DesktopRuntime(const RuntimeOptions& options)
    : previous_(platform::Installed()), speakers_(engine_.audio()) {
    platform::Services services = previous_;
    services.microphone = &microphone_;
    platform::Install(services);
    engine_.OnFrameStart([] { platform::Http().Poll(); });
    demo::RegisterToolkitDemo(engine_.scenes());
    RegisterTalkingScene(engine_.scenes(), {options.tuningPanel});
    RegisterDropScene(engine_.scenes());
}

DesktopRuntime::~DesktopRuntime() {
    platform::Install(previous_);
}

}  // namespace pelko
