/*
 * Shifts interface elements clear of the banner and the system area, converting pixel heights to
 * canvas units first. Both functions add to the current position, so each repeated call shifts the
 * element again.
 */
#include "ui/scene_layout.h"

#include "ads/ads_loader.h"
#include "core/data_manager.h"
#include "engine/ui/rect_transform.h"
#include "platform/device.h"
#include "platform/services.h"
#include "ui/talking_utils.h"

namespace pelko {

void MoveUnderTopBanner(engine::ui::RectTransform& mainUi, const engine::ui::Canvas& canvas) {
    if (!DataManager::Manager().ShowBanner()) {
        return;
    }
    mainUi.anchoredPosition.y -= TalkingUtils::Manager().DistanceFromPixelsToUi(
        canvas, static_cast<float>(AdsLoader::Get().GetBannerHeightInPixels()));
}

void MoveAboveSystemSpace(engine::ui::RectTransform& rect, const engine::ui::Canvas& canvas,
                          int screenHeight) {
    const int systemHeight = platform::DeviceInfo().displaySystemHeight();
    // With a system height of 2400 and a screen height of 2280, the element rises by the canvas
    // equivalent of 120 pixels; equal heights leave it in place.
    if (systemHeight > screenHeight) {
        rect.anchoredPosition.y += TalkingUtils::Manager().DistanceFromPixelsToUi(
            canvas, static_cast<float>(systemHeight - screenHeight));
    }
}

}  // namespace pelko
