// The ad tests' fixture: the headless platform with a loaded ads configuration, and the
// virtual timers advancing with every frame the driver steps.
#pragma once

#include <string>
#include <thread>

#include "ads/ads_loader.h"
#include "core/data_manager.h"
#include "support/headless_test.h"

namespace testing_support {

class AdsTest : public HeadlessTest {
  protected:
    explicit AdsTest(int timeBetweenAds = 30) {
        pelko::ModelAdsConfig config;
        config.hasBanner = true;
        config.appId = "house-app";
        config.timeBetweenAds = timeBetweenAds;
        config.parameters = {{"Splash", "unit-splash"},
                             {"interstitial", "unit-interstitial"},
                             {"banner", "unit-banner"}};
        auto& data = pelko::DataManager::Manager();
        data.adsConfig = config;
        for (const auto& parameter : config.parameters) {
            data.adsConfigParameters[parameter.key] = parameter.value;
        }
        driver.OnStep([this](float dt) { services.timers.Advance(dt); });
    }

    static pelko::AdsLoader& Ads() { return pelko::AdsLoader::Get(); }
    // The newest full-screen ad the SDK made.
    headless::ScriptedInterstitial& Ad() { return *services.ads.last(); }

    const std::thread::id mainThread = std::this_thread::get_id();
};

}  // namespace testing_support
