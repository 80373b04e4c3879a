/*
 * Assembles the desktop app: it builds the platform services around one engine, installs them for
 * the whole process, hooks per-frame work to the start of a frame and registers the scenes. The
 * installed table holds plain pointers to members of this object, so the destructor puts back the
 * services and main loop that were there before.
 */
#include "app/desktop_runtime.h"

#include "backends/headless/test_pattern_camera.h"
#include "backends/sdl/v4l2_cameras.h"
#include "core/data_manager.h"
#include "platform/device.h"
#include "platform/http.h"
#include "scenes/ads/ads_scene.h"
#include "scenes/drop/drop_scene.h"
#include "scenes/music/piano_scene.h"
#include "scenes/music/vals_scene.h"
#include "scenes/photo/photos_scene.h"
#include "scenes/photo/portrait_scene.h"
#include "scenes/splash/splash_scene.h"
#include "scenes/talking/talking_scene.h"
#include "scenes/toolkit/toolkit_demo.h"

namespace pelko {

DesktopRuntime::DesktopRuntime(const RuntimeOptions& options)
    : previous_(platform::Installed()), speakers_(engine_.audio()) {
    // Starting from a copy means that any service not replaced below stays as it was installed
    // earlier.
    platform::Services services = previous_;
    services.microphone = &microphone_;
    services.activity = &activity_;
    services.timers = &timers_;
    services.pictures = &pictures_;
    desktop::HouseAdSettings ads;
    ads.host = DataManager::Manager().configHost;
    ads_ = std::make_unique<desktop::HouseAdSdk>(engine_, ads);
    services.ads = ads_.get();
    // Install has not run yet, so the preferences and device info come from the services installed
    // before this runtime.
    review_ = std::make_unique<review::StoreReviewPrompt>(
        engine_, platform::Prefs(), platform::DeviceInfo(),
        [this](const std::string& url) { return activity_.OpenUrl(url); });
    services.review = review_.get();
    // Only "test" selects the generated pictures, timed by the engine's clock; any other value
    // opens real cameras with the front and back options.
    if (options.camera == "test") {
        cameras_ = std::make_unique<headless::TestPatternCameras>(
            headless::TestPatternCameras::BackAndFront(),
            [this] { return static_cast<double>(engine_.clock().time()); });
    } else {
        desktop::CameraSettings cameraSettings;
        cameraSettings.front = options.cameraFront;
        cameraSettings.back = options.cameraBack;
        cameras_ = std::make_unique<desktop::V4l2Cameras>(cameraSettings);
    }
    services.cameras = cameras_.get();
    services.capture = &softwareCapture_;
    gallery_ = std::make_unique<desktop::PicturesGallery>(desktop::UserPicturesFolder());
    services.gallery = gallery_.get();
    services.share = &share_;
    // Installed only once every pointer in the table has been filled in.
    platform::Install(services);
    previousMainLoop_ = platform::InstallMainLoop(&engine_.mainLoop());
    engine_.OnFrameStart([] { platform::Http().Poll(); });
    // Without speakers the mixer follows the frame clock, so sounds still end on time.
    engine_.OnFrameStart([this] { speakers_.Advance(engine_.clock().unscaledDeltaTime()); });
    // Registration only makes scenes known. AdsTransition opens its fallback scene for a name that
    // is not registered.
    demo::RegisterToolkitDemo(engine_.scenes());
    RegisterSplashScene(engine_.scenes());
    RegisterAdsScene(engine_.scenes());
    RegisterTalkingScene(engine_.scenes(), {options.tuningPanel});
    RegisterDropScene(engine_.scenes());
    RegisterPianoScene(engine_.scenes());
    RegisterValsScene(engine_.scenes());
    RegisterPortraitScene(engine_.scenes());
    RegisterPhotosScene(engine_.scenes());
}

// Swaps the capture service alone. The caller keeps ownership, and the object must live as long as
// it stays installed.
void DesktopRuntime::UseCapture(platform::Capture& capture) {
    platform::Services services = platform::Installed();
    services.capture = &capture;
    platform::Install(services);
}

DesktopRuntime::~DesktopRuntime() {
    // This runs before the members are destroyed, so the process-wide pointers stop referring to
    // them while they still exist.
    platform::InstallMainLoop(previousMainLoop_);
    platform::Install(previous_);
}

}  // namespace pelko
