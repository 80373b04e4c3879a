#include "ads/ads_loader.h"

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

}  // namespace pelko
