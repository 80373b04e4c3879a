// The desktop ad SDK: house ads from the configuration host. An ad unit id names a creative
// document there ("/ads/<unit>.json", see ad_creative.h); loading fetches it and its picture on
// the SDK's worker thread, and every event is raised on that thread, as mobile SDKs do. A
// full-screen ad is shown above every scene until its close button is tapped; tapping the
// picture opens the click-through address through the platform's activity.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "backends/sdl/ad_creative.h"
#include "backends/sdl/curl_http_client.h"
#include "platform/ads.h"

namespace engine {
class Engine;
}

namespace desktop {

struct HouseAdSettings {
    // The configuration host's base address ("http://127.0.0.1:41234").
    std::string host;
    // Where checked pictures are written for the renderer; empty: a fresh temporary folder,
    // removed when the SDK goes.
    std::filesystem::path pictureFolder;
    PictureLimits pictures;
    std::size_t maxCreativeBytes = 64 * 1024;
    HttpSettings http;
    float dpi = 160.0f;
};

class HouseAdSdk final : public platform::AdSdk {
  public:
    // The engine must outlive the SDK: overlays are built on its main loop.
    HouseAdSdk(engine::Engine& engine, HouseAdSettings settings);
    ~HouseAdSdk() override;
    HouseAdSdk(const HouseAdSdk&) = delete;
    HouseAdSdk& operator=(const HouseAdSdk&) = delete;

    void Initialize(const std::string& appId) override;
    std::shared_ptr<platform::InterstitialAd> CreateInterstitial(
        const std::string& adUnitId) override;
    std::shared_ptr<platform::BannerView> CreateBanner(const std::string& adUnitId,
                                                       platform::AdSize size,
                                                       platform::AdPosition position) override;

    [[nodiscard]] std::string appId() const;

    struct Core;

  private:
    std::shared_ptr<Core> core_;
};

}  // namespace desktop
