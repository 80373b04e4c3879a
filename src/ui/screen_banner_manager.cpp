/*
 * Ties the SHOW_BANNER and HIDE_BANNER events to the ad loader's banner toggle, on top of the
 * base's banner-aware layout.
 */
#include "ui/screen_banner_manager.h"

#include "ads/ads_loader.h"
#include "core/event_manager.h"
#include "engine/log.h"

namespace pelko {

ScreenBannerManager::ScreenBannerManager() {
    Handles<&ScreenBannerManager::ShowBanner>("ShowBanner");
    Handles<&ScreenBannerManager::HideBanner>("HideBanner");
}

void ScreenBannerManager::Awake() {
    // Overriding Awake replaces the base's version, so both of its steps are repeated here;
    // without FollowScreenSize a resize would keep the old offsets.
    ResizeScreen();
    FollowScreenSize();
    EventManager::Manager().Listen(this, Evento::SHOW_BANNER);
    EventManager::Manager().Listen(this, Evento::HIDE_BANNER);
}

void ScreenBannerManager::ShowBanner() {
    engine::log::Info(">ADS show banner");
    AdsLoader::Get().ToggleBanner(true);
}

void ScreenBannerManager::HideBanner() {
    engine::log::Info(">ADS hide banner");
    AdsLoader::Get().ToggleBanner(false);
}

}  // namespace pelko
