#include "ads/ads_loader.h"

#include <cmath>
#include <string>

#include "engine/float_text.h"
#include "engine/log.h"

namespace pelko {

std::unique_ptr<AdsLoader>& AdsLoader::Instance() {
    static std::unique_ptr<AdsLoader> instance;
    return instance;
}

AdsLoader& AdsLoader::Get() {
    auto& instance = Instance();
    if (!instance) {
        instance.reset(new AdsLoader());
    }
    return *instance;
}

void AdsLoader::LoadBanner() {
    ++bannerRequests_;
    engine::log::Info(">ADS banner requested (no ad network yet)");
}

void AdsLoader::ToggleBanner(bool show) {
    engine::log::Info(std::string("--->ADS banner toggle, visible? ") + (show ? "True" : "False"));
    // No banner exists until the SDK creates one.
}

int32_t AdsLoader::GetBannerHeightInPixels() const {
    engine::log::Info("bannerView: " + engine::FloatText(bannerViewHeight_));
    return static_cast<int32_t>(std::nearbyint(bannerViewHeight_));
}

}  // namespace pelko
