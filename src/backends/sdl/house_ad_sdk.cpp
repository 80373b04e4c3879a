/*
 * Fetches ad creatives over HTTP on one worker thread and shows them as overlays built on the
 * engine's main loop. An ad's LoadAd queues a job that downloads the creative and its picture,
 * writes the picture to a file and raises the result on the worker; overlays are then built from
 * that file by a job posted to the main loop. Clicks and closings noticed there travel back to the
 * worker as events. Ads and SDK share one core, whose mutex guards the queue and the stop flag,
 * and once it is stopping, new jobs for either thread are dropped.
 */
#include "backends/sdl/house_ad_sdk.h"

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>

#include "backends/sdl/ad_overlay.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "platform/activity.h"
#include "platform/banner_size.h"
#include "platform/services.h"

namespace desktop {

namespace {

// What a successful load yields: the parsed creative, and its picture as a file path with the
// decoded width and height.
struct LoadedCreative {
    AdCreative creative;
    OverlayPicture picture;
};

}  // namespace

// What the SDK's ads share: the worker thread with its HTTP clients, and the engine whose main
// loop builds the overlays.
struct HouseAdSdk::Core {
    Core(engine::Engine& host, HouseAdSettings chosen) : engine(host), settings(std::move(chosen)) {
        if (settings.pictureFolder.empty()) {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "pelko-ads-XXXXXX").string();
            // mkdtemp fills in the X's in place. If it fails, the folder stays empty and
            // LoadCreative later reports that the picture cannot be kept.
            if (mkdtemp(pattern.data()) != nullptr) {
                settings.pictureFolder = pattern;
                ownsFolder = true;
            }
        }
        worker = std::thread([this] { Run(); });
    }

    ~Core() { Stop(); }

    // Ends the worker and drops what is still queued. The SDK's destructor and ~Core both come
    // here, and the second call returns at the flag.
    void Stop() {
        {
            std::lock_guard lock(mutex);
            if (stopping) {
                return;
            }
            // Set under the mutex, so the worker cannot miss the change between testing its wait
            // condition and going to sleep.
            stopping = true;
        }
        changed.notify_all();
        if (worker.joinable()) {
            // Joined without the mutex held, because Run has to take it again before it can see
            // the flag and leave.
            worker.join();
        }
        {
            // Jobs left over hold the ads, and the ads hold this.
            std::lock_guard lock(mutex);
            jobs.clear();
        }
        // By now the worker has ended and can write no more pictures. A folder given in the
        // settings is left in place.
        if (ownsFolder) {
            std::error_code ignored;
            std::filesystem::remove_all(settings.pictureFolder, ignored);
        }
    }

    // Runs `job` on the worker thread; dropped once the SDK is stopping.
    void Post(std::function<void()> job) {
        {
            std::lock_guard lock(mutex);
            if (stopping) {
                return;
            }
            jobs.push_back(std::move(job));
        }
        changed.notify_all();
    }

    // Runs `job` on the engine's main loop. The mutex is held across the engine's Post, so once
    // Stop has set the flag nothing more is handed to the engine from here.
    void PostMain(std::function<void()> job) {
        std::lock_guard lock(mutex);
        if (!stopping) {
            engine.mainLoop().Post(std::move(job));
        }
    }

    // The worker's loop: takes jobs in the order they were posted, one at a time, so loads and
    // events never overlap. Stopping wins over a queue that still has jobs in it.
    void Run() {
        // The clients belong to this thread alone.
        HttpSettings documentSettings = settings.http;
        // The body limit belongs to a client's settings, so documents and pictures, with their
        // different limits, need a client each.
        documentSettings.maxBodyBytes = settings.maxCreativeBytes;
        HttpSettings pictureSettings = settings.http;
        pictureSettings.maxBodyBytes = settings.pictures.maxBytes;
        CurlHttpClient documentClient(documentSettings);
        CurlHttpClient pictureClient(pictureSettings);
        // These point at locals of this function, so they hold good for jobs run by the loop below
        // and are cleared before the clients go.
        documents = &documentClient;
        pictures = &pictureClient;
        std::unique_lock lock(mutex);
        while (true) {
            changed.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (stopping) {
                break;
            }
            auto job = std::move(jobs.front());
            jobs.pop_front();
            // Jobs call Post, PostMain and StopRequested, which lock this same non-recursive
            // mutex; running one with the lock held would deadlock.
            lock.unlock();
            job();
            lock.lock();
        }
        documents = nullptr;
        pictures = nullptr;
    }

    // Blocks the worker until the transfer ends (the client's own limits end stalled ones).
    platform::HttpResult Fetch(CurlHttpClient& client, const std::string& url) {
        const auto request = client.Get(url);
        while (!request->done()) {
            client.Poll();
            if (!request->done()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            // Asked on each pass, so a slow transfer does not hold up Stop's join. The load then
            // ends like any failed transfer, with this text as its reason.
            if (StopRequested()) {
                return {false, 0, {}, "the ad SDK is shutting down", url};
            }
        }
        return request->result();
    }

    bool StopRequested() {
        std::lock_guard lock(mutex);
        return stopping;
    }

    // On the worker: the creative and its checked picture, or why there is none.
    std::variant<LoadedCreative, std::string> LoadCreative(const std::string& unit,
                                                           const platform::AdRequest& request) {
        // Each step returns its own message on failure, and the id is checked before it becomes
        // part of an address.
        if (unit.empty()) {
            return std::string("no ad unit id was given");
        }
        if (!IsValidAdUnitId(unit)) {
            return "the ad unit id \"" + unit + "\" is not valid";
        }
        const std::string address = CreativeAddress(settings.host, unit, request.extras);
        const platform::HttpResult document = Fetch(*documents, address);
        if (!document.transportOk) {
            return "the ad host cannot be reached: " + document.error;
        }
        if (document.status == 404) {
            return "no creative for the ad unit \"" + unit + "\" (HTTP 404)";
        }
        if (document.status != 200) {
            return "the ad host answered HTTP " + std::to_string(document.status);
        }
        std::string why;
        const std::optional<AdCreative> creative = ParseAdCreative(document.body, why);
        if (!creative) {
            return "bad creative for \"" + unit + "\": " + why;
        }
        // A picture given as "/a.png" is taken from the ad host, by putting settings.host in
        // front; other values are used as they stand.
        const std::string pictureAddress = creative->picture.starts_with('/')
                                               ? settings.host + creative->picture
                                               : creative->picture;
        const platform::HttpResult picture = Fetch(*pictures, pictureAddress);
        if (!picture.transportOk) {
            return "the creative's picture cannot be fetched: " + picture.error;
        }
        if (picture.status != 200) {
            return "the creative's picture answered HTTP " + std::to_string(picture.status);
        }
        const std::optional<AdPicture> decoded =
            DecodeAdPicture(picture.body, settings.pictures, why);
        if (!decoded) {
            return "bad creative for \"" + unit + "\": " + why;
        }
        // The serial goes up with each picture that decodes, giving creative-1.png, creative-2.png
        // and so on, so a later load does not write over a file that an overlay may still be
        // showing.
        const std::filesystem::path file =
            settings.pictureFolder / ("creative-" + std::to_string(++serial) + ".png");
        if (settings.pictureFolder.empty() || !WriteAdPicture(*decoded, file)) {
            return "the creative's picture cannot be kept at " + file.string();
        }
        return LoadedCreative{*creative, {file.string(), decoded->width, decoded->height}};
    }

    engine::Engine& engine;
    HouseAdSettings settings;
    bool ownsFolder = false;
    // Guards jobs, stopping and appId, which several threads use.
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::function<void()>> jobs;
    bool stopping = false;
    CurlHttpClient* documents = nullptr;  // worker thread only
    CurlHttpClient* pictures = nullptr;
    int serial = 0;  // worker thread only
    std::string appId;
    std::thread worker;  // last: it starts once the rest exists
};

namespace {

using Core = HouseAdSdk::Core;

// A full-screen ad that goes from loaded to showing to closed, after which it must be loaded
// again. Its flags are atomic because callers, worker and main loop all use them. Queued jobs hold
// the ad through shared_from_this, so it has to be owned by a shared_ptr, as CreateInterstitial
// makes it.
class HouseInterstitial final : public platform::InterstitialAd,
                                public std::enable_shared_from_this<HouseInterstitial> {
  public:
    HouseInterstitial(std::shared_ptr<Core> core, std::string unit)
        : core_(std::move(core)), unit_(std::move(unit)) {}

    const std::string& adUnitId() const override { return unit_; }

    void LoadAd(const platform::AdRequest& request) override {
        if (destroyed_) {
            return;
        }
        core_->Post([self = shared_from_this(), request] {
            auto result = self->core_->LoadCreative(self->unit_, request);
            // Destroy may have been called during the download, so the flag is read again and the
            // result dropped without an event.
            if (self->destroyed_) {
                return;
            }
            if (auto* message = std::get_if<std::string>(&result)) {
                self->events.OnAdFailedToLoad.Raise(*message);
                return;
            }
            {
                std::lock_guard lock(self->mutex_);
                self->creative_ = std::get<LoadedCreative>(std::move(result));
            }
            // Set after creative_ is filled, so a Show that finds the ad loaded also finds its
            // creative, and before the event, so a handler may call Show at once.
            self->loaded_ = true;
            self->events.OnAdLoaded.Raise();
        });
    }

    bool IsLoaded() const override { return loaded_ && !destroyed_; }

    void Show() override {
        // The exchange comes second: a call on an unloaded ad leaves showing_ alone, and of two
        // calls on a loaded one the second finds it true and returns.
        if (!IsLoaded() || showing_.exchange(true)) {
            return;
        }
        core_->PostMain([self = shared_from_this()] { self->BuildOverlay(); });
    }

    void Destroy() override {
        // Just the first call posts the removal. Since Raise skips destroyed ads, an overlay taken
        // down this way gives no OnAdClosed.
        if (destroyed_.exchange(true)) {
            return;
        }
        core_->PostMain([self = shared_from_this()] { self->RemoveOverlay(); });
    }

  private:
    // Main loop.
    void BuildOverlay() {
        // Destroy may have come between Show and this job.
        if (destroyed_) {
            return;
        }
        LoadedCreative creative;
        {
            // Copied under the lock, since a further LoadAd can replace creative_ from the worker
            // meanwhile.
            std::lock_guard lock(mutex_);
            creative = creative_;
        }
        // The overlay's callbacks hold the ad weakly, so an overlay on screen does not keep it
        // alive.
        std::weak_ptr<HouseInterstitial> weak = shared_from_this();
        auto& root = BuildFullScreenAdOverlay(
            core_->engine, creative.picture,
            static_cast<float>(creative.creative.closeAfterSeconds),
            [weak, url = creative.creative.clickUrl] {
                if (auto self = weak.lock()) {
                    platform::CurrentActivity().OpenUrl(url);
                    self->Raise(&platform::AdEvents::OnAdLeavingApplication);
                }
            },
            [weak] {
                if (auto self = weak.lock()) {
                    self->Closed();
                }
            });
        overlay_ = root.handle();
        engine::log::Info("House ad: showing \"" + unit_ + "\"");
        Raise(&platform::AdEvents::OnAdOpening);
    }

    void Closed() {
        RemoveOverlay();
        // Cleared before showing_, so a Show that follows the release of showing_ does not find
        // the spent creative still loaded.
        loaded_ = false;
        showing_ = false;
        Raise(&platform::AdEvents::OnAdClosed);
    }

    void RemoveOverlay() {
        if (auto* root = overlay_.Get()) {
            core_->engine.Destroy(*root);
        }
        overlay_ = {};
    }

    // Events go out on the SDK's thread, whichever thread noticed them.
    void Raise(platform::AdEvent<> platform::AdEvents::*event) {
        // Takes a pointer to the event member, so one function serves the events without
        // arguments. The destroyed flag is tested when the job runs, which also drops events
        // queued before Destroy.
        core_->Post([self = shared_from_this(), event] {
            if (!self->destroyed_) {
                (self->events.*event).Raise();
            }
        });
    }

    std::shared_ptr<Core> core_;
    std::string unit_;
    std::mutex mutex_;
    LoadedCreative creative_;
    std::atomic<bool> loaded_{false};
    std::atomic<bool> showing_{false};
    std::atomic<bool> destroyed_{false};
    engine::ObjectHandle overlay_;  // main loop only
};

// A banner whose overlay is built as soon as a load succeeds and then asks the ad, through
// callbacks, whether to be seen and where. Show, Hide and SetPosition therefore just change state
// here and never touch the overlay, which lets them be called off the main loop.
class HouseBanner final : public platform::BannerView,
                          public std::enable_shared_from_this<HouseBanner> {
  public:
    HouseBanner(std::shared_ptr<Core> core, std::string unit, platform::AdPosition position,
                float heightPixels)
        : core_(std::move(core)), unit_(std::move(unit)), height_(heightPixels) {
        placement_.top = position == platform::AdPosition::Top;
    }

    const std::string& adUnitId() const override { return unit_; }
    float GetHeightInPixels() const override { return height_; }

    void LoadAd(const platform::AdRequest& request) override {
        core_->Post([self = shared_from_this(), request] {
            auto result = self->core_->LoadCreative(self->unit_, request);
            if (self->destroyed_) {
                return;
            }
            if (auto* message = std::get_if<std::string>(&result)) {
                self->events.OnAdFailedToLoad.Raise(*message);
                return;
            }
            // Building is left to the main loop and not waited for, so OnAdLoaded may be raised
            // before the overlay exists.
            self->core_->PostMain([self, loaded = std::get<LoadedCreative>(std::move(result))] {
                self->BuildOverlay(loaded);
            });
            self->events.OnAdLoaded.Raise();
        });
    }

    void SetPosition(platform::AdPosition position) override {
        std::lock_guard lock(mutex_);
        // The first value chooses top or bottom; the second is false here and true in the overload
        // below, where x and y give the place.
        placement_ = {position == platform::AdPosition::Top, false, 0, 0};
    }
    void SetPosition(int x, int y) override {
        std::lock_guard lock(mutex_);
        placement_ = {true, true, x, y};
    }
    void Show() override { visible_ = true; }
    void Hide() override { visible_ = false; }
    void Destroy() override {
        // The overlay is not taken down here; its visibility callback answers false from now on,
        // as destroyed_ is never reset.
        destroyed_ = true;
        visible_ = false;
    }

  private:
    void BuildOverlay(const LoadedCreative& loaded) {
        if (destroyed_) {
            return;
        }
        std::weak_ptr<HouseBanner> weak = shared_from_this();
        BuildBannerAdOverlay(
            core_->engine, loaded.picture, height_, core_->settings.dpi,
            [weak] {
                const auto self = weak.lock();
                return self && self->visible_ && !self->destroyed_;
            },
            [weak] {
                const auto self = weak.lock();
                if (!self) {
                    return BannerPlacement{};
                }
                // The placement has several fields, so it is copied whole under the lock;
                // otherwise a SetPosition on another thread could be seen half done.
                std::lock_guard lock(self->mutex_);
                return self->placement_;
            },
            [weak, url = loaded.creative.clickUrl] {
                if (auto self = weak.lock()) {
                    platform::CurrentActivity().OpenUrl(url);
                    // Both events travel in one job, so they reach handlers in this order with no
                    // other job between them.
                    self->core_->Post([self] {
                        self->events.OnAdOpening.Raise();
                        self->events.OnAdLeavingApplication.Raise();
                    });
                }
            });
    }

    std::shared_ptr<Core> core_;
    std::string unit_;
    float height_;
    std::mutex mutex_;
    // Guarded by mutex_, unlike the two flags below, which are atomic.
    BannerPlacement placement_;
    std::atomic<bool> visible_{false};
    std::atomic<bool> destroyed_{false};
};

}  // namespace

HouseAdSdk::HouseAdSdk(engine::Engine& engine, HouseAdSettings settings)
    : core_(std::make_shared<Core>(engine, std::move(settings))) {}

HouseAdSdk::~HouseAdSdk() {
    // Ads still held elsewhere keep the core alive, so the worker is ended here and not left to
    // ~Core. The core refers to the engine without owning it, so the engine must outlive this
    // call.
    core_->Stop();
}

// Just records the id: the worker already runs from construction, and loads do not wait for this
// call.
void HouseAdSdk::Initialize(const std::string& appId) {
    std::lock_guard lock(core_->mutex);
    core_->appId = appId;
}

std::string HouseAdSdk::appId() const {
    std::lock_guard lock(core_->mutex);
    return core_->appId;
}

std::shared_ptr<platform::InterstitialAd> HouseAdSdk::CreateInterstitial(
    const std::string& adUnitId) {
    return std::make_shared<HouseInterstitial>(core_, adUnitId);
}

std::shared_ptr<platform::BannerView> HouseAdSdk::CreateBanner(const std::string& adUnitId,
                                                               platform::AdSize,
                                                               platform::AdPosition position) {
    // The height is worked out once, from the screen as it is now, and the banner keeps it. A
    // screen height of 0 counts as 1.
    const int screenHeight = std::max(core_->engine.input().screenHeight(), 1);
    const auto height = static_cast<float>(
        platform::SmartBannerHeightInPixels(static_cast<float>(screenHeight), core_->settings.dpi));
    return std::make_shared<HouseBanner>(core_, adUnitId, position, height);
}

}  // namespace desktop
