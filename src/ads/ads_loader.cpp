/*
 * Drives full-screen and banner ads through the SDK behind platform::Ads(). A full-screen ad is
 * created, wired to its handlers and requested in CacheInterstitial; its loaded event raises
 * isLoadedInterstitial, and ShowInterstitial displays it and shuts the canShowInterstitial gate
 * until TimerElapsed opens it again. The manager's own handlers run directly where the SDK raises
 * the event, while callbacks supplied by callers are posted to the main loop. The instance must be
 * owned by the shared pointer that Get() fills, because the loading methods call
 * shared_from_this().
 */
#include "ads/ads_loader.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "core/data_manager.h"
#include "engine/float_text.h"
#include "engine/log.h"
#include "engine/main_loop_queue.h"
#include "platform/ads.h"
#include "platform/services.h"
#include "platform/timers.h"

namespace pelko {
namespace {

// Hands a callback of another component to the main loop: the SDK calls the wrapper on its own
// thread, the callback runs at the start of the next frame.
AdsLoader::AdCallback OnMainLoop(AdsLoader::AdCallback callback) {
    // The queue is looked up once, when subscribing, not when the event fires. With no queue the
    // wrapper is still returned but does nothing.
    engine::MainLoopQueue* queue = platform::MainLoop();
    if (queue == nullptr) {
        engine::log::Error("--->ADS no main loop is running: an ad callback will be dropped");
    }
    return [queue, callback = std::move(callback)] {
        if (queue != nullptr) {
            queue->Post(callback);
        }
    };
}

AdsLoader::AdFailCallback OnMainLoop(AdsLoader::AdFailCallback callback) {
    engine::MainLoopQueue* queue = platform::MainLoop();
    if (queue == nullptr) {
        engine::log::Error("--->ADS no main loop is running: an ad callback will be dropped");
    }
    return [queue, callback = std::move(callback)](const std::string& message) {
        if (queue != nullptr) {
            // The message is copied into the posted task: the reference is only good during the
            // event call, and the task runs later.
            queue->Post([callback, message] { callback(message); });
        }
    };
}

// Binds a handler of the manager to the ad that raises the event. Neither is kept alive by the
// subscription: a manager replaced between runs of the tests, or an ad already dropped, hears
// nothing.
template <class Ad, class... Args>
std::function<void(const Args&...)> Bound(const std::shared_ptr<AdsLoader>& self,
                                          const std::shared_ptr<Ad>& ad,
                                          void (AdsLoader::*handler)(Ad&, const Args&...)) {
    // The ad owns the event list that stores this function, so a strong pointer to the ad here
    // would form a cycle and keep it alive for good. Locking both pointers first keeps manager and
    // ad alive until the handler returns.
    return [weakSelf = std::weak_ptr<AdsLoader>(self), weakAd = std::weak_ptr<Ad>(ad),
            handler](const Args&... args) {
        const auto manager = weakSelf.lock();
        const auto sender = weakAd.lock();
        if (manager && sender) {
            ((*manager).*handler)(*sender, args...);
        }
    };
}

}  // namespace

// Returns the slot itself by reference, so Get() can fill it in place; it is empty until then.
std::shared_ptr<AdsLoader>& AdsLoader::Instance() {
    static std::shared_ptr<AdsLoader> instance;
    return instance;
}

AdsLoader& AdsLoader::Get() {
    auto& instance = Instance();
    if (!instance) {
        // The constructor is private, which rules out std::make_shared. The slot is filled before
        // InitAds runs, so a nested Get() would find this instance instead of creating another.
        instance.reset(new AdsLoader());
        instance->InitAds();
    }
    return *instance;
}

void AdsLoader::InitAds() {
    if (initialized) {
        return;
    }
    // Set before the work below, so a repeated call returns at once. Without an ads configuration
    // the SDK is still initialised, with an empty app id.
    initialized = true;
    const DataManager& data = DataManager::Manager();
    const std::string appId = data.adsConfig ? data.adsConfig->appId : std::string();
    platform::Ads().Initialize(appId);
    canShowInterstitial = true;
    engine::log::Info("--->ADS Initialized the ad SDK with the app id \"" + appId + "\"");
}

// A missing key is not fatal: both callers hand the empty id on to the SDK and continue as usual.
std::string AdsLoader::AdUnitFor(const std::string& key) {
    const auto& parameters = DataManager::Manager().adsConfigParameters;
    const auto it = parameters.find(key);
    if (it == parameters.end()) {
        engine::log::Warning("--->ADS no ad unit under \"" + key +
                             "\" in the ads configuration; the ad will fail to load");
        return {};
    }
    return it->second;
}

void AdsLoader::CacheInterstitial(const std::string& adsTypekey, bool show, AdCallback loadAd,
                                  AdFailCallback failAd) {
    // With a loaded ad waiting, the call ends before anything is stored or subscribed, so neither
    // callback will be called. An ad that is still loading does not stop the request; it is
    // replaced below.
    if (isLoadedInterstitial) {
        return;
    }
    // Stored before LoadAd, because the loaded event can arrive on the SDK's thread soon
    // afterwards and reads this flag.
    showInterstitial = show;
    placement = adsTypekey;
    const std::string unit = AdUnitFor(adsTypekey);
    if (interstitial) {
        // A dropped ad still loading must not report into the flags of its successor.
        interstitial->Destroy();
    }
    interstitial = platform::Ads().CreateInterstitial(unit);
    const auto self = shared_from_this();
    auto& events = interstitial->events;
    events.OnAdLoaded.Subscribe(Bound(self, interstitial, &AdsLoader::HandleOnAdLoaded));
    events.OnAdFailedToLoad.Subscribe(
        Bound(self, interstitial, &AdsLoader::HandleOnAdFailedToLoad));
    events.OnAdOpening.Subscribe(Bound(self, interstitial, &AdsLoader::HandleOnAdOpened));
    events.OnAdClosed.Subscribe(Bound(self, interstitial, &AdsLoader::HandleOnAdClosed));
    events.OnAdLeavingApplication.Subscribe(
        Bound(self, interstitial, &AdsLoader::HandleOnAdLeavingApplication));
    // An empty callback must not be subscribed: the main loop would later call it and throw
    // std::bad_function_call.
    if (loadAd) {
        events.OnAdLoaded.Subscribe(OnMainLoop(std::move(loadAd)));
    }
    if (failAd) {
        events.OnAdFailedToLoad.Subscribe(OnMainLoop(std::move(failAd)));
    }
    // Loading starts only after every subscription is in place, so even a very quick result
    // reaches all handlers.
    platform::AdRequest request;
    request.AddExtra("npa", "1");
    interstitial->LoadAd(request);
}

// Each false return comes before the callbacks are subscribed, so a caller that gets false must
// carry on by itself, as AdsTransition::Awake does.
bool AdsLoader::ShowInterstitial(AdCallback closeAd, AdFailCallback failAd) {
    if (!interstitial) {
        engine::log::Info("--->ADS Interstitial is null");
        return false;
    }
    if (!interstitial->IsLoaded()) {
        // Nothing else lowers this flag. After an ad has been shown it stays up until a later call
        // here finds the ad no longer loaded; only then will CacheInterstitial request a new one.
        isLoadedInterstitial = false;
        engine::log::Info("--->ADS Interstitial is not loaded");
        return false;
    }
    // Checked after the load test, so an ad held back by the gate stays loaded for a later
    // attempt.
    if (!canShowInterstitial) {
        engine::log::Info("--->ADS could not show Interstitial, wait a while");
        return false;
    }
    if (closeAd) {
        interstitial->events.OnAdClosed.Subscribe(OnMainLoop(std::move(closeAd)));
    }
    if (failAd) {
        interstitial->events.OnAdFailedToLoad.Subscribe(OnMainLoop(std::move(failAd)));
    }
    interstitial->Show();
    canShowInterstitial = false;
    // Only this key starts the timer here. After an ad under another key the gate stays shut until
    // someone else starts it, as AdsTransition::GoToNextScene does when timesSceneChange is 1.
    if (placement == "interstitial") {
        StartInterstitialTimer();
    }
    placement.clear();
    return true;
}

void AdsLoader::StartInterstitialTimer() {
    const DataManager& data = DataManager::Manager();
    const int seconds = data.adsConfig ? data.adsConfig->timeBetweenAds : 0;
    if (seconds <= 0) {
        engine::log::Warning("--->ADS timeBetweenAds is " + std::to_string(seconds) +
                             ": no spacing between full-screen ads, the gate opens at once");
    }
    // Negative values are clamped to 0, so -5 gives 0 ms and 30 gives 30000 ms. The widening comes
    // before the multiplication because 3000000 seconds would be 3000000000 ms, too large for a
    // 32-bit int. The weak pointer lets the timer expire harmlessly after the manager has gone.
    platform::Timer().StartOneShot(
        std::chrono::milliseconds(static_cast<std::int64_t>(std::max(seconds, 0)) * 1000),
        [weakSelf = weak_from_this()] {
            if (const auto self = weakSelf.lock()) {
                self->TimerElapsed();
            }
        });
}

void AdsLoader::TimerElapsed() {
    canShowInterstitial = true;
}

void AdsLoader::LoadBanner() {
    // One banner is created and then kept. Its edge is taken from isBannerTop at this moment;
    // later changes are applied by ToggleBanner.
    if (bannerView) {
        return;
    }
    bannerView = platform::Ads().CreateBanner(
        AdUnitFor("banner"), platform::AdSize::SmartBanner,
        isBannerTop ? platform::AdPosition::Top : platform::AdPosition::Bottom);
    const auto self = shared_from_this();
    auto& events = bannerView->events;
    events.OnAdLoaded.Subscribe(Bound(self, bannerView, &AdsLoader::HandleOnAdLoadedBanner));
    events.OnAdFailedToLoad.Subscribe(
        Bound(self, bannerView, &AdsLoader::HandleOnAdFailedToLoadBanner));
    events.OnAdOpening.Subscribe(Bound(self, bannerView, &AdsLoader::HandleOnAdOpenedBanner));
    events.OnAdClosed.Subscribe(Bound(self, bannerView, &AdsLoader::HandleOnAdClosedBanner));
    events.OnAdLeavingApplication.Subscribe(
        Bound(self, bannerView, &AdsLoader::HandleOnAdLeavingApplicationBanner));
    bannerView->LoadAd(platform::AdRequest{});
    bannerViewHeight = bannerView->GetHeightInPixels();
}

void AdsLoader::ToggleBanner(bool show) {
    engine::log::Info(std::string("--->ADS banner toggle, visible? ") + (show ? "True" : "False"));
    if (!bannerView) {
        return;
    }
    if (!show) {
        // Hiding keeps the banner object, so it can be shown again without another request.
        bannerView->Hide();
        return;
    }
    // The position is set again on every show, so changes to isBannerTop or distanceFromTop take
    // effect here.
    if (!isBannerTop) {
        bannerView->SetPosition(platform::AdPosition::Bottom);
    } else if (distanceFromTop == 0) {
        bannerView->SetPosition(platform::AdPosition::Top);
    } else {
        // The offset is half of distanceFromTop in integer division: 90 and 91 both give 45.
        bannerView->SetPosition(0, distanceFromTop / 2);
    }
    bannerView->Show();
}

int32_t AdsLoader::GetBannerHeightInPixels() const {
    engine::log::Info("bannerView: " + engine::FloatText(bannerViewHeight));
    // Under the default rounding mode 50.5 becomes 50 and 51.5 becomes 52.
    return static_cast<int32_t>(std::nearbyint(bannerViewHeight));
}

void AdsLoader::HandleOnAdLoaded(platform::InterstitialAd& sender) {
    isLoadedInterstitial = true;
    engine::log::Info("--->ADS HandleAdLoaded event received");
    // The exchange reads and clears the wish in one atomic step, so one request leads to at most
    // one Show from here.
    if (showInterstitial.exchange(false)) {
        sender.Show();
    }
}

void AdsLoader::HandleOnAdFailedToLoad(platform::InterstitialAd& sender,
                                       const std::string& message) {
    engine::log::Info("--->ADS HandleFailedToReceiveAd event received with message: " + message);
    // isLoadedInterstitial is still false after a failed load, so the next CacheInterstitial is
    // free to replace this ad.
    sender.Destroy();
}

void AdsLoader::HandleOnAdOpened(platform::InterstitialAd&) {
    engine::log::Info("--->ADS HandleAdOpened event received");
}

void AdsLoader::HandleOnAdClosed(platform::InterstitialAd& sender) {
    engine::log::Info("--->ADS HandleAdClosed event received");
    sender.Destroy();
}

void AdsLoader::HandleOnAdLeavingApplication(platform::InterstitialAd&) {
    engine::log::Info("--->ADS HandleAdLeavingApplication event received");
}

void AdsLoader::HandleOnAdLoadedBanner(platform::BannerView& sender) {
    engine::log::Info("--->ADS HandleAdLoadedBanner event received");
    // The banner appears as soon as it loads, without waiting for ToggleBanner.
    sender.Show();
}

void AdsLoader::HandleOnAdFailedToLoadBanner(platform::BannerView&, const std::string& message) {
    engine::log::Info("--->ADS HandleFailedToReceiveAdBanner event received with message: " +
                      message);
}

void AdsLoader::HandleOnAdOpenedBanner(platform::BannerView&) {
    engine::log::Info("--->ADS HandleAdOpenedBanner event received");
}

void AdsLoader::HandleOnAdClosedBanner(platform::BannerView&) {
    engine::log::Info("--->ADS HandleAdClosedBanner event received");
}

void AdsLoader::HandleOnAdLeavingApplicationBanner(platform::BannerView&) {
    engine::log::Info("--->ADS HandleAdLeavingApplicationBanner event received");
}

}  // namespace pelko
