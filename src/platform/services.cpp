/*
 * Keeps one process-wide set of borrowed service pointers and turns them into references that
 * callers can use without a null check. Install stores the set, and the accessors at the end pass
 * their pointer to Resolve, which returns the installed object or a fallback built on first need.
 * The Missing classes are those fallbacks: they report failure or emptiness through the ordinary
 * interface, so calling code takes its usual error path. The main loop pointer is kept apart from
 * the set, as an atomic, and is handed out as it is, null included. Install has to run before the
 * first accessor call, because a debug build asserts on a null service.
 */
#include "platform/services.h"

#include <atomic>
#include <cassert>
#include <map>
#include <string>

#include "engine/log.h"
#include "platform/activity.h"
#include "platform/ads.h"
#include "platform/analytics_sdk.h"
#include "platform/camera.h"
#include "platform/capture.h"
#include "platform/device.h"
#include "platform/gallery.h"
#include "platform/http.h"
#include "platform/microphone.h"
#include "platform/pictures.h"
#include "platform/preference_store.h"
#include "platform/review.h"
#include "platform/share.h"
#include "platform/timers.h"

namespace platform {
namespace {

// Plain pointers without a lock, so Install must have finished before another thread calls an
// accessor. Nothing here deletes them; the backend keeps ownership.
Services installed;
// Atomic because threads other than the main one read it to hand work over.
std::atomic<engine::MainLoopQueue*> mainLoop{nullptr};

// Neutral stand-ins for a service that was never installed; they keep a release build alive.
class MissingPrefs final : public PreferenceStore {
  public:
    // The map is ordered by std::string with the default comparison, which cannot look up a
    // string_view, so the key is copied into a string first.
    int GetInt(std::string_view key, int defaultValue) const override {
        auto it = values_.find(std::string(key));
        return it == values_.end() ? defaultValue : it->second;
    }
    void SetInt(std::string_view key, int value) override { values_[std::string(key)] = value; }
    bool HasKey(std::string_view key) const override { return values_.contains(std::string(key)); }
    void DeleteAll() override { values_.clear(); }

  private:
    std::map<std::string, int> values_;
};

// Fixed answers that do not depend on the machine. The API level of 0 is below any real one, so a
// check for a minimum level fails, and the data paths are relative to the working directory.
class MissingDevice final : public Device {
  public:
    SystemLanguage systemLanguage() const override { return SystemLanguage::English; }
    LocalDateTime LocalNow() const override { return {}; }
    std::string appVersion() const override { return "0.0.0"; }
    std::string productName() const override { return "Pelko Playroom"; }
    int apiLevel() const override { return 0; }
    RuntimePlatform platform() const override { return RuntimePlatform::Headless; }
    std::string streamingDataPath() const override { return "data"; }
    std::string persistentDataPath() const override { return "."; }
};

class MissingAnalytics final : public AnalyticsSdk {
  public:
    void Initialize() override {}
    void DesignEvent(std::string_view) override {}
    void Progression(const ProgressionEvent&) override {}
    void Resource(const ResourceEvent&) override {}
};

// Get hands back a request that is already done, so a caller that waits for done() sees the
// failure on its first check and never hangs. Poll therefore has no transfers to move.
class MissingHttp final : public HttpClient {
  public:
    std::shared_ptr<HttpRequest> Get(const std::string& url) override {
        // The values follow the field order of HttpResult: transportOk, status, body, error,
        // finalUrl. Reordering that struct means changing this line too.
        return std::make_shared<FinishedRequest>(
            HttpResult{false, 0, {}, "no HTTP client is installed", url});
    }
    void Poll() override {}
};

// Start returns nullptr, the interface's normal failure answer. The caps come back as 0 and 0,
// which MicrophoneCaps defines as "any rate", so they do not show that the device is absent; the
// empty device list and the refused permission do.
class MissingMicrophone final : public Microphone {
  public:
    std::vector<std::string> devices() const override { return {}; }
    MicrophoneCaps GetDeviceCaps(const std::string&) const override { return {}; }
    std::shared_ptr<engine::AudioClip> Start(const std::string&, bool, int, int) override {
        return nullptr;
    }
    int GetPosition(const std::string&) override { return 0; }
    bool IsRecording(const std::string&) override { return false; }
    void End(const std::string&) override {}
    bool HasPermission() override { return false; }
};

// Never allows a request, so no dialog is ever half-shown.
class MissingReview final : public ReviewPrompt {
  public:
    bool CanRequestRating() override { return false; }
    void RequestRating(const RatingDialogTexts&, std::function<void(RatingAnswer)>) override {}
    void SetFeedbackMail(std::string, std::string) override {}
    void DisableRequests() override {}
};

// Ads that never load: each load fails at once with a message that says why.
class MissingAd final : public InterstitialAd, public BannerView {
  public:
    // One class serves as both interstitial and banner. The two bases have separate event sets,
    // which is why `events` has to be qualified by base below.
    explicit MissingAd(std::string unit) : unit_(std::move(unit)) {}
    const std::string& adUnitId() const override { return unit_; }
    void LoadAd(const AdRequest&) override {
        // The object does not know which kind it was created as, so it raises the failure on both
        // event sets. A caller holds it through one base and hears the one it subscribed to there.
        InterstitialAd::events.OnAdFailedToLoad.Raise("no ad SDK is installed");
        BannerView::events.OnAdFailedToLoad.Raise("no ad SDK is installed");
    }
    bool IsLoaded() const override { return false; }
    float GetHeightInPixels() const override { return 0.0f; }
    void SetPosition(AdPosition) override {}
    void SetPosition(int, int) override {}
    void Show() override {}
    void Hide() override {}
    void Destroy() override {}

  private:
    std::string unit_;
};

// A fresh object is made for each call, so handlers attached to one ad are not shared with
// another. The size and position of a banner are dropped, as nothing is drawn.
class MissingAds final : public AdSdk {
  public:
    void Initialize(const std::string&) override {}
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unit) override {
        return std::make_shared<MissingAd>(unit);
    }
    std::shared_ptr<BannerView> CreateBanner(const std::string& unit, AdSize, AdPosition) override {
        return std::make_shared<MissingAd>(unit);
    }
};

class MissingActivity final : public Activity {
  public:
    bool OpenUrl(const std::string&) override { return false; }
    void Quit() override {}
    void MoveTaskToBack(bool) override {}
    bool IsAppInstalled(const std::string&) override { return false; }
};

// Decode sets `why` before returning nothing, as the interface promises, so the caller's log line
// has a reason to print.
class MissingPictures final : public PictureDecoder {
  public:
    std::optional<StoredPicture> Decode(std::string_view, const PictureLimits&,
                                        std::string& why) override {
        why = "no picture decoder installed";
        return std::nullopt;
    }
};

// Without a timer service nothing expires.
class MissingTimers final : public Timers {
  public:
    void StartOneShot(std::chrono::milliseconds, std::function<void()>) override {}
};

// An empty list and a null source: a caller has to test the result of Open before using it.
class MissingCameras final : public Cameras {
  public:
    std::vector<CameraDevice> devices() override { return {}; }
    std::unique_ptr<CameraSource> Open(const std::string&, int, int, int) override {
        return nullptr;
    }
};

class MissingCapture final : public Capture {
  public:
    std::optional<engine::PixelImage> Render(const engine::Camera&, int, int, int) override {
        return std::nullopt;
    }
};

// Nothing is written, and the caller hears so.
class MissingGallery final : public Gallery {
  public:
    void Save(engine::PixelImage, int, const std::string&, const std::string&,
              std::function<void(const GallerySaveResult&)> done) override {
        // The handler runs inside Save, before it returns, and not on a later turn of the main
        // loop. The caller's state must be ready for the answer before it calls Save. The default
        // result has saved false and an empty path.
        if (done) {
            done(GallerySaveResult{});
        }
    }
};

class MissingShare final : public ShareSheet {
  public:
    void ShareFile(const std::filesystem::path&) override {}
};

// Each pair of T and Fallback is its own instantiation with its own statics, so one missing
// service neither shares a fallback with another nor silences its log line. `what` is the name
// used in that line.
template <class T, class Fallback>
T& Resolve(T* service, const char* what) {
    // Compiled out when NDEBUG is defined; only then can a null service reach the fallback below.
    assert(service != nullptr && "install the platform services (platform::Install) first");
    if (service != nullptr) {
        return *service;
    }
    // Created on the first call that finds no service and kept until the process ends, so the
    // returned reference stays valid and state such as MissingPrefs' values survives between
    // calls.
    static Fallback fallback;
    static bool reported = false;
    if (!reported) {
        reported = true;
        engine::log::Error(std::string("No ") + what + " installed; using a neutral stand-in");
    }
    return fallback;
}

}  // namespace

// Replaces the whole set: a pointer left null in `services` uninstalls that service. To swap a
// single one, copy Installed(), change the field and install the copy. References obtained earlier
// still point at the old objects.
void Install(const Services& services) {
    installed = services;
}
// Refers to the live set, so a later Install shows through it; copy it to restore the set
// afterwards.
const Services& Installed() {
    return installed;
}

PreferenceStore& Prefs() {
    return Resolve<PreferenceStore, MissingPrefs>(installed.prefs, "preference store");
}
Device& DeviceInfo() {
    return Resolve<Device, MissingDevice>(installed.device, "device");
}
HttpClient& Http() {
    return Resolve<HttpClient, MissingHttp>(installed.http, "HTTP client");
}

Microphone& Mic() {
    return Resolve<Microphone, MissingMicrophone>(installed.microphone, "microphone");
}

ReviewPrompt& Review() {
    return Resolve<ReviewPrompt, MissingReview>(installed.review, "store-review prompt");
}

AdSdk& Ads() {
    return Resolve<AdSdk, MissingAds>(installed.ads, "ad SDK");
}

Activity& CurrentActivity() {
    return Resolve<Activity, MissingActivity>(installed.activity, "activity");
}

PictureDecoder& Pictures() {
    return Resolve<PictureDecoder, MissingPictures>(installed.pictures, "picture decoder");
}

Timers& Timer() {
    return Resolve<Timers, MissingTimers>(installed.timers, "timer service");
}

Cameras& CameraDevices() {
    return Resolve<Cameras, MissingCameras>(installed.cameras, "camera list");
}

Capture& Captures() {
    return Resolve<Capture, MissingCapture>(installed.capture, "capture service");
}

Gallery& PhotoGallery() {
    return Resolve<Gallery, MissingGallery>(installed.gallery, "photo gallery");
}

ShareSheet& Share() {
    return Resolve<ShareSheet, MissingShare>(installed.share, "share sheet");
}

// Exchange swaps and returns the old queue in one step, so a caller can put it back when its own
// engine stops. Ownership does not move.
engine::MainLoopQueue* InstallMainLoop(engine::MainLoopQueue* queue) {
    return mainLoop.exchange(queue);
}

// Unlike the services, a missing queue has no fallback and no assert, so callers must handle
// nullptr. The pointer does not keep the queue alive.
engine::MainLoopQueue* MainLoop() {
    return mainLoop.load();
}

AnalyticsSdk& Analytics() {
    return Resolve<AnalyticsSdk, MissingAnalytics>(installed.analytics, "analytics SDK");
}

}  // namespace platform
