/*
 * Shifts a screen's main and bottom interfaces to make room for the banner and for reserved system
 * space. ResizeScreen gathers the facts and ApplyLayout turns them into offsets, adding each one
 * both to the rectangle's position and to a running total. On a resize OnScreenResized subtracts
 * those totals and starts over, so the two sums must stay in step.
 */
#include "ui/ui_screen_resizer.h"

#include <cmath>
#include <string>

#include "ads/ads_loader.h"
#include "core/data_manager.h"
#include "engine/engine.h"
#include "engine/float_text.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/vector_text.h"
#include "platform/device.h"
#include "platform/services.h"
#include "ui/talking_utils.h"

namespace pelko {
namespace {

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

}  // namespace

UIScreenResizer::UIScreenResizer() = default;

void UIScreenResizer::Awake() {
    ResizeScreen();
    FollowScreenSize();
}

void UIScreenResizer::FollowScreenSize() {
    if (canvas != nullptr) {
        canvas->OnScreenResized(handle(), [this] { OnScreenResized(); });
    }
}

void UIScreenResizer::ResizeScreen() {
    // All three pointers are required, even though a given layout may move only one rectangle.
    if (mainUi == nullptr || bottomUi == nullptr || canvas == nullptr) {
        engine::log::Warning(std::string("Can't resize UI, null checks: mainUI ") +
                             TrueFalse(mainUi != nullptr) + "\ncanvas " +
                             TrueFalse(canvas != nullptr) + "\nbottomUI " +
                             TrueFalse(bottomUi != nullptr));
        return;
    }
    LayoutFacts facts;
    facts.systemHeight = platform::DeviceInfo().displaySystemHeight();
    facts.bannerTop = AdsLoader::Get().isBannerTop;
    facts.bannersWanted = DataManager::Manager().ShowBanner();
    facts.bannerPixels = AdsLoader::Get().GetBannerHeightInPixels();
    ApplyLayout(facts);
}

void UIScreenResizer::ApplyLayout(const LayoutFacts& facts) {
    // Checked again because ApplyLayout is public and can be called with facts of the caller's
    // own, without going through ResizeScreen.
    if (mainUi == nullptr || bottomUi == nullptr || canvas == nullptr) {
        return;
    }
    const TalkingUtils& utils = TalkingUtils::Manager();
    if (facts.bannersWanted) {
        const float banner =
            utils.DistanceFromPixelsToUi(*canvas, static_cast<float>(facts.bannerPixels));
        if (facts.bannerTop) {
            engine::log::Info("Screen has top banner, going to move main ui from " +
                              engine::VectorText(mainUi->anchoredPosition));
            mainUi->anchoredPosition.y -= banner;
            // Any shift missing from this total would survive the next resize and pile up with the
            // new one.
            mainUiMoved_.y -= banner;
            engine::log::Info("Screen has top banner, moved main ui to " +
                              engine::VectorText(mainUi->anchoredPosition));
        } else {
            engine::log::Info("Screen has bottom banner, going to move bottom ui from " +
                              engine::VectorText(bottomUi->anchoredPosition));
            bottomUi->anchoredPosition.y += banner;
            bottomUiMoved_.y += banner;
            engine::log::Info("Screen has bottom banner, moved bottom ui to " +
                              engine::VectorText(bottomUi->anchoredPosition));
        }
    }
    const int screenHeight = input().screenHeight();
    // With a 2400-pixel display and a 2160-pixel app screen, 240 pixels are reserved, which is 120
    // units on a canvas 1080 units high. This adds to a bottom banner's shift, so the bottom
    // interface can move twice.
    if (facts.systemHeight > screenHeight) {
        const auto reserved = static_cast<float>(facts.systemHeight - screenHeight);
        engine::log::Info("Screen has reserved space: " + engine::FloatText(reserved) +
                          " going to move bottom ui from " +
                          engine::VectorText(bottomUi->anchoredPosition));
        const float reservedUi = utils.DistanceFromPixelsToUi(*canvas, reserved);
        bottomUi->anchoredPosition.y += reservedUi;
        bottomUiMoved_.y += reservedUi;
        // Stored in interface units as a whole number, halves going to even under the default
        // rounding mode: 22.5 becomes 22.
        AdsLoader::Get().distanceFromTop = static_cast<int32_t>(std::nearbyint(reservedUi));
        engine::log::Info("Screen has reserved space: moved bottom ui to " +
                          engine::VectorText(bottomUi->anchoredPosition));
    }
}

void UIScreenResizer::OnScreenResized() {
    if (mainUi != nullptr) {
        // Subtracting the total, rather than restoring a saved position, keeps whatever other code
        // has added to the position since.
        mainUi->anchoredPosition -= mainUiMoved_;
    }
    if (bottomUi != nullptr) {
        bottomUi->anchoredPosition -= bottomUiMoved_;
    }
    // Must be cleared before ResizeScreen, which adds the new shifts to these totals; otherwise
    // the next resize would take back the old ones a second time.
    mainUiMoved_ = bottomUiMoved_ = glm::vec2(0.0f);
    ResizeScreen();
}

}  // namespace pelko
