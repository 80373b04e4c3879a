// What a real-time session of the app needs around its engine: the SDL microphone installed as
// the platform's, the speakers pulling the engine's mixer, HTTP polled each frame, and the
// house-ad SDK on the configuration host, timers, the desktop's URL opener, the store-review
// prompt, and the app's
// scenes registered. The previous platform services come back when it goes.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backends/headless/software_capture.h"
#include "backends/pictures/stored_picture_decoder.h"
#include "backends/sdl/desktop_share_sheet.h"
#include "backends/sdl/house_ad_sdk.h"
#include "backends/sdl/pictures_gallery.h"
#include "backends/sdl/sdl_audio_output.h"
#include "backends/sdl/sdl_microphone.h"
#include "backends/sdl/thread_timers.h"
#include "backends/sdl/xdg_open_activity.h"
#include "engine/engine.h"
#include "platform/services.h"
#include "review/store_review_prompt.h"

namespace pelko {

struct RuntimeOptions {
    bool tuningPanel = false;
    // "test" films the test pattern (a back and a front camera); otherwise the V4L2 cameras.
    std::string camera;
    // Device names (or /dev paths) of the front and back cameras, over the built-in guess.
    std::optional<std::string> cameraFront;
    std::optional<std::string> cameraBack;
};

class DesktopRuntime {
  public:
    explicit DesktopRuntime(const RuntimeOptions& options);
    ~DesktopRuntime();
    DesktopRuntime(const DesktopRuntime&) = delete;
    DesktopRuntime& operator=(const DesktopRuntime&) = delete;

    [[nodiscard]] engine::Engine& engine() { return engine_; }
    // The app asked to end (the no-connection pop-up's buttons): the loop stops.
    [[nodiscard]] bool quitRequested() const { return activity_.quitRequested(); }
    // Captures through `capture` (the window's GL) instead of painting on the CPU.
    void UseCapture(platform::Capture& capture);
    // What sending the app to the background does (the window session minimises its window).
    void SetSendToBackground(std::function<void()> send) {
        activity_.sendToBackground = std::move(send);
    }

  private:
    platform::Services previous_;
    desktop::SdlMicrophone microphone_;
    desktop::XdgOpenActivity activity_;
    desktop::ThreadTimers timers_;
    backends::StoredPictureDecoder pictures_;
    engine::Engine engine_;
    desktop::SdlAudioOutput speakers_;          // after the engine: it pulls the engine's mixer
    std::unique_ptr<desktop::HouseAdSdk> ads_;  // after the engine: it shows ads on it
    std::unique_ptr<review::StoreReviewPrompt> review_;  // after the engine: its dialog lives there
    engine::MainLoopQueue* previousMainLoop_ = nullptr;
    std::unique_ptr<platform::Cameras> cameras_;
    headless::SoftwareCapture softwareCapture_;
    std::unique_ptr<desktop::PicturesGallery> gallery_;  // its worker posts to the engine
    desktop::DesktopShareSheet share_;
};

}  // namespace pelko
