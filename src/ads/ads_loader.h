// The ad manager's entry point: the one gateway to the ad SDK for the whole run. The banner's
// placement state and the calls screens make to lay themselves out around it live here; until
// the SDK is wired in there is no banner, so toggling only logs and the height is 0.
#pragma once

#include <cstdint>
#include <memory>

namespace pelko {

class AdsLoader {
  public:
    static AdsLoader& Get();

    void LoadBanner();
    // Shows or hides the banner, placed from isBannerTop and distanceFromTop.
    void ToggleBanner(bool show);
    // The banner's height as the SDK reported it, rounded half to even; logs "bannerView: ".
    [[nodiscard]] int32_t GetBannerHeightInPixels() const;

    [[nodiscard]] int bannerRequests() const { return bannerRequests_; }

    // Banners go at the top rather than the bottom (the main scene sets it per activity).
    bool isBannerTop = false;
    // How far below the top edge a top banner sits, in interface units (the layout sets it).
    int32_t distanceFromTop = 0;

  private:
    friend void ResetProcessObjects();
    AdsLoader() = default;
    static std::unique_ptr<AdsLoader>& Instance();

    int bannerRequests_ = 0;
    float bannerViewHeight_ = 0.0f;
};

}  // namespace pelko
