/*
 * Lets a test play the ad network: the app creates ads and asks for loads, which are merely
 * recorded, and the test's calls then change an ad's flags and raise its events. The SDK object
 * shares ownership of each ad it hands out, so a test can still reach an ad the app has dropped.
 * Recorded lists are guarded by mutexes and returned as copies, while the flags are atomics
 * because events may be raised on a worker thread.
 */
#include "backends/headless/scripted_ad_sdk.h"

namespace headless {

// Runs raise on the chosen thread and returns that thread's id. The worker's id is read before the
// join, because a joined std::thread reports an empty one. The caller is blocked until raise ends,
// so code run by it must not wait for the calling thread.
template <class Raise>
std::thread::id ScriptedInterstitial::RaiseOn(AdThread thread, Raise raise) {
    if (thread == AdThread::Caller) {
        raise();
        return std::this_thread::get_id();
    }
    std::thread worker(raise);
    const std::thread::id id = worker.get_id();
    worker.join();
    return id;
}

void ScriptedInterstitial::LoadAd(const platform::AdRequest& request) {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
}

void ScriptedInterstitial::Show() {
    // An ad that is not loaded, or is destroyed, ignores the call: no count and no event.
    if (destroyed_ || !loaded_) {
        return;
    }
    // The state changes before the event, so a handler already sees showing() as true. loaded_
    // stays set until Close.
    ++shows_;
    showing_ = true;
    events.OnAdOpening.Raise();
}

std::thread::id ScriptedInterstitial::Load(AdThread thread) {
    // The lambda owns a reference, so the ad survives even if a handler drops the last other one.
    // shared_from_this needs an ad held by a shared_ptr, as CreateInterstitial makes it.
    return RaiseOn(thread, [self = shared_from_this()] {
        if (!self->destroyed_) {
            // Set before the event, so a handler can call Show straight away.
            self->loaded_ = true;
            self->events.OnAdLoaded.Raise();
        }
    });
}

std::thread::id ScriptedInterstitial::Fail(const std::string& message, AdThread thread) {
    return RaiseOn(thread, [self = shared_from_this(), message] {
        if (!self->destroyed_) {
            // Also cancels an earlier load: Show does nothing until Load is called again.
            self->loaded_ = false;
            self->events.OnAdFailedToLoad.Raise(message);
        }
    });
}

std::thread::id ScriptedInterstitial::Close(AdThread thread) {
    return RaiseOn(thread, [self = shared_from_this()] {
        // A second Close raises nothing, as showing_ is already false. Clearing loaded_ makes each
        // load good for one showing, so the ad needs another Load before Show works again.
        if (!self->destroyed_ && self->showing_) {
            self->showing_ = false;
            self->loaded_ = false;
            self->events.OnAdClosed.Raise();
        }
    });
}

std::thread::id ScriptedInterstitial::LeaveApplication(AdThread thread) {
    return RaiseOn(thread, [self = shared_from_this()] {
        // Unlike Close, this does not need the ad to be showing.
        if (!self->destroyed_) {
            self->events.OnAdLeavingApplication.Raise();
        }
    });
}

std::vector<platform::AdRequest> ScriptedInterstitial::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void ScriptedBanner::LoadAd(const platform::AdRequest& request) {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
}

void ScriptedBanner::SetPosition(platform::AdPosition position) {
    std::lock_guard lock(mutex_);
    // Zeroing the point makes this equal to the placement a new banner gets for the same position;
    // the other overload empties the position instead.
    placement_ = {position, 0, 0};
}

void ScriptedBanner::SetPosition(int x, int y) {
    std::lock_guard lock(mutex_);
    placement_ = {std::nullopt, x, y};
}

ScriptedBanner::Placement ScriptedBanner::placement() const {
    std::lock_guard lock(mutex_);
    return placement_;
}

std::vector<platform::AdRequest> ScriptedBanner::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::thread::id ScriptedBanner::Load(AdThread thread) {
    // A banner keeps no loaded flag, so the event is the whole effect; visibility follows Show and
    // Hide alone.
    auto raise = [self = shared_from_this()] {
        if (!self->destroyed_) {
            self->events.OnAdLoaded.Raise();
        }
    };
    if (thread == AdThread::Caller) {
        raise();
        return std::this_thread::get_id();
    }
    std::thread worker(raise);
    const std::thread::id id = worker.get_id();
    worker.join();
    return id;
}

std::thread::id ScriptedBanner::Fail(const std::string& message, AdThread thread) {
    // The message is copied into the lambda along with the owning reference.
    auto raise = [self = shared_from_this(), message] {
        if (!self->destroyed_) {
            self->events.OnAdFailedToLoad.Raise(message);
        }
    };
    if (thread == AdThread::Caller) {
        raise();
        return std::this_thread::get_id();
    }
    std::thread worker(raise);
    const std::thread::id id = worker.get_id();
    worker.join();
    return id;
}

void ScriptedAdSdk::Initialize(const std::string& appId) {
    std::lock_guard lock(mutex_);
    initializations_.push_back(appId);
}

std::shared_ptr<platform::InterstitialAd> ScriptedAdSdk::CreateInterstitial(
    const std::string& adUnitId) {
    auto ad = std::make_shared<ScriptedInterstitial>(adUnitId);
    std::lock_guard lock(mutex_);
    interstitials_.push_back(ad);
    return ad;
}

std::shared_ptr<platform::BannerView> ScriptedAdSdk::CreateBanner(const std::string& adUnitId,
                                                                  platform::AdSize,
                                                                  platform::AdPosition position) {
    // The height is copied here, so a later change to bannerHeightPixels reaches new banners only.
    // The requested size is ignored.
    auto banner = std::make_shared<ScriptedBanner>(adUnitId, position, bannerHeightPixels);
    std::lock_guard lock(mutex_);
    banners_.push_back(banner);
    return banner;
}

std::vector<std::string> ScriptedAdSdk::initializations() const {
    std::lock_guard lock(mutex_);
    return initializations_;
}

std::vector<std::shared_ptr<ScriptedInterstitial>> ScriptedAdSdk::interstitials() const {
    // The list is a copy but its pointers are shared, so a test drives the same ads the app holds.
    std::lock_guard lock(mutex_);
    return interstitials_;
}

std::vector<std::shared_ptr<ScriptedBanner>> ScriptedAdSdk::banners() const {
    std::lock_guard lock(mutex_);
    return banners_;
}

std::shared_ptr<ScriptedInterstitial> ScriptedAdSdk::last() const {
    std::lock_guard lock(mutex_);
    return interstitials_.empty() ? nullptr : interstitials_.back();
}

}  // namespace headless
