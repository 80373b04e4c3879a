// A mobile-style ad SDK: initialised once with an application id, it makes full-screen ads and
// banners for ad-unit ids, loads them with requests that carry extras, and reports what happens
// to each ad through five events. As with real SDKs, events may be raised on a thread of the
// SDK's own, never assume the main loop; Show, Hide and the placement calls are safe from any
// thread.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// What an ad request asks for beyond the ad unit: key/value extras such as "npa" = "1"
// (non-personalised ads).
struct AdRequest {
    std::vector<std::pair<std::string, std::string>> extras;

    AdRequest& AddExtra(std::string key, std::string value) {
        extras.emplace_back(std::move(key), std::move(value));
        return *this;
    }
};

// One event of an ad: handlers run in subscription order on whichever thread raises it.
// Subscribing is safe from any thread, even from inside a handler.
template <class... Args>
class AdEvent {
  public:
    using Handler = std::function<void(const Args&...)>;

    void Subscribe(Handler handler) {
        std::lock_guard lock(mutex_);
        handlers_.push_back(std::move(handler));
    }
    void Raise(const Args&... args) const {
        std::vector<Handler> handlers;
        {
            std::lock_guard lock(mutex_);
            handlers = handlers_;
        }
        for (const Handler& handler : handlers) {
            handler(args...);
        }
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        handlers_.clear();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<Handler> handlers_;
};

struct AdEvents {
    AdEvent<> OnAdLoaded;
    AdEvent<std::string> OnAdFailedToLoad;  // with the SDK's message
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;
    AdEvent<> OnAdLeavingApplication;

    void ClearAll() {
        OnAdLoaded.Clear();
        OnAdFailedToLoad.Clear();
        OnAdOpening.Clear();
        OnAdClosed.Clear();
        OnAdLeavingApplication.Clear();
    }
};

// A full-screen ad over everything the app shows, until the user closes it.
class InterstitialAd {
  public:
    virtual ~InterstitialAd() = default;

    [[nodiscard]] virtual const std::string& adUnitId() const = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    // Loaded, and neither shown-and-closed nor destroyed since.
    [[nodiscard]] virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    // Takes it off the screen if shown; it raises no event after this.
    virtual void Destroy() = 0;

    AdEvents events;
};

enum class AdPosition { Top, Bottom };

// The only size the app asks for: the full screen width, the height chosen by the SDK from the
// screen's height and density.
enum class AdSize { SmartBanner };

class BannerView {
  public:
    virtual ~BannerView() = default;

    [[nodiscard]] virtual const std::string& adUnitId() const = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    // Known as soon as the banner exists, before it has loaded.
    [[nodiscard]] virtual float GetHeightInPixels() const = 0;
    virtual void SetPosition(AdPosition position) = 0;
    // The banner's top-left corner in density-independent pixels from the screen's top-left.
    virtual void SetPosition(int x, int y) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;

    AdEvents events;
};

class AdSdk {
  public:
    virtual ~AdSdk() = default;

    virtual void Initialize(const std::string& appId) = 0;
    [[nodiscard]] virtual std::shared_ptr<InterstitialAd> CreateInterstitial(
        const std::string& adUnitId) = 0;
    [[nodiscard]] virtual std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId,
                                                                   AdSize size,
                                                                   AdPosition position) = 0;
};

}  // namespace platform
