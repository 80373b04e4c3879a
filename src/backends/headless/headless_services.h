// The headless platform: in-memory preferences and analytics, a settable device, no network,
// a scripted ad SDK and timers on a virtual clock, installed as the platform services for as
// long as this object lives.
#pragma once

#include "backends/headless/headless_activity.h"
#include "backends/headless/headless_device.h"
#include "backends/headless/headless_microphone.h"
#include "backends/headless/headless_review_prompt.h"
#include "backends/headless/headless_timers.h"
#include "backends/headless/memory_analytics_sdk.h"
#include "backends/headless/memory_gallery.h"
#include "backends/headless/memory_preference_store.h"
#include "backends/headless/offline_http_client.h"
#include "backends/headless/recording_share_sheet.h"
#include "backends/headless/scripted_ad_sdk.h"
#include "backends/headless/software_capture.h"
#include "backends/headless/test_pattern_camera.h"
#include "backends/pictures/stored_picture_decoder.h"
#include "platform/services.h"

namespace headless {

class HeadlessServices {
  public:
    HeadlessServices();
    ~HeadlessServices();
    HeadlessServices(const HeadlessServices&) = delete;
    HeadlessServices& operator=(const HeadlessServices&) = delete;

    MemoryPreferenceStore prefs;
    HeadlessDevice device;
    MemoryAnalyticsSdk analytics;
    OfflineHttpClient http;
    HeadlessMicrophone microphone;
    HeadlessReviewPrompt review;
    ScriptedAdSdk ads;
    HeadlessActivity activity;
    HeadlessTimers timers;
    SoftwareCapture capture;
    MemoryGallery gallery;
    RecordingShareSheet share;
    // No camera unless a test gives some (InstallCameras).
    TestPatternCameras noCameras{{}, [] { return 0.0; }};

    // Makes `cameras` the platform's camera list while this object lives.
    void InstallCameras(platform::Cameras& cameras);
    backends::StoredPictureDecoder pictures;

  private:
    platform::Services previous_;
};

}  // namespace headless
