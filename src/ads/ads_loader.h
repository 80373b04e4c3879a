// The ad manager: the one gateway to the ad SDK for the whole run. It keeps at most one
// full-screen ad loaded or loading, shows it when asked and the pacing gate allows, paces
// full-screen ads with a one-shot timer, and owns the run's one banner and its placement.
//
// Threads: the SDK raises ad events on a thread of its own and the pacing timer expires on a
// timer thread. The manager's handlers only write its flags (atomics), write log lines and
// call the SDK; callbacks of other components subscribed through it are handed to the main
// loop before they run.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {
class BannerView;
class InterstitialAd;
}  // namespace platform

namespace pelko {

class AdsLoader : public std::enable_shared_from_this<AdsLoader> {
  public:
    using AdCallback = std::function<void()>;
    using AdFailCallback = std::function<void(const std::string& message)>;

    // The single instance; the first call creates it and initialises the SDK.
    static AdsLoader& Get();

    void InitAds();
    // Requests a full-screen ad for the unit under `adsTypekey`, unless a loaded one waits.
    void CacheInterstitial(const std::string& adsTypekey, bool show, AdCallback loadAd = {},
                           AdFailCallback failAd = {});
    // True when the full-screen ad is being shown.
    bool ShowInterstitial(AdCallback closeAd = {}, AdFailCallback failAd = {});
    void StartInterstitialTimer();
    // The pacing timer's expiry, on the timer thread: the gate opens.
    void TimerElapsed();

    void LoadBanner();
    // Shows or hides the banner, placed from isBannerTop and distanceFromTop.
    void ToggleBanner(bool show);
    // The banner's height as the SDK reported it, rounded half to even; logs "bannerView: ".
    [[nodiscard]] int32_t GetBannerHeightInPixels() const;

    // The SDK's events, with the ad that raised them.
    void HandleOnAdLoaded(platform::InterstitialAd& sender);
    void HandleOnAdFailedToLoad(platform::InterstitialAd& sender, const std::string& message);
    void HandleOnAdOpened(platform::InterstitialAd& sender);
    void HandleOnAdClosed(platform::InterstitialAd& sender);
    void HandleOnAdLeavingApplication(platform::InterstitialAd& sender);
    void HandleOnAdLoadedBanner(platform::BannerView& sender);
    void HandleOnAdFailedToLoadBanner(platform::BannerView& sender, const std::string& message);
    void HandleOnAdOpenedBanner(platform::BannerView& sender);
    void HandleOnAdClosedBanner(platform::BannerView& sender);
    void HandleOnAdLeavingApplicationBanner(platform::BannerView& sender);

    bool initialized = false;
    // Key of the current full-screen ad's unit ("Splash" or "interstitial"); cleared on show.
    std::string placement;
    std::shared_ptr<platform::InterstitialAd> interstitial;
    std::shared_ptr<platform::BannerView> bannerView;
    // Pixels, as the SDK reported them right after the banner was requested.
    float bannerViewHeight = 0.0f;
    // Show the full-screen ad as soon as it loads (written on the main loop, read by the SDK).
    std::atomic<bool> showInterstitial{false};
    // The pacing gate: written by the timer thread, read on the main loop.
    std::atomic<bool> canShowInterstitial{true};
    // Written by the SDK's loaded event, read on the main loop.
    std::atomic<bool> isLoadedInterstitial{false};
    // Scene changes completed through the ad transition scene.
    int32_t timesSceneChange = 0;
    // Banners go at the top rather than the bottom (the main scene sets it per activity).
    bool isBannerTop = false;
    // How far below the top edge a top banner sits, in interface units (the layout sets it).
    int32_t distanceFromTop = 0;

  private:
    friend void ResetProcessObjects();
    AdsLoader() = default;
    static std::shared_ptr<AdsLoader>& Instance();

    // The ad unit id under `key` of the ads parameters; empty, with a log line, when missing.
    [[nodiscard]] static std::string AdUnitFor(const std::string& key);
};

}  // namespace pelko
