/*
 * Fits the sticker scene to the screen and fills in the steps PhotoFlow leaves to its subclasses.
 * Awake runs the base set-up, moves the shutter button, finds the cameras and wires the picture
 * buttons before it calls WireAndOpen. Gestures reach the character picture through Target, and
 * ComputeBounds and ToGestureSpace both work from camera1, so limits and finger positions share
 * the same world units.
 */
#include "photo/external_cam.h"

#include "ads/ads_loader.h"
#include "core/analytics_manager.h"
#include "core/data_manager.h"
#include "core/event_manager.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/camera_space_element.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "photo/pelko_photo_images.h"
#include "platform/device.h"
#include "platform/services.h"
#include "ui/talking_utils.h"

namespace pelko {

void ExternalCam::Awake() {
    PhotoFlow::Awake();
    TalkingUtils& utils = TalkingUtils::Manager();
    // Null when the button or its rectangle is missing; each adjustment below is then skipped.
    // Those that apply add up.
    auto* takeRect = buttonTakePhoto != nullptr
                         ? buttonTakePhoto->gameObject().GetComponent<engine::ui::RectTransform>()
                         : nullptr;
    if (utils.IsIPhoneX() && takeRect != nullptr) {
        takeRect->anchoredPosition.y -= utils.IPhoneXdistanceBottom;
        if (mainUi != nullptr) {
            mainUi->anchoredPosition.y = utils.IPhoneXdistance;
        }
    }
    if (DataManager::Manager().ShowBanner() && takeRect != nullptr && canvas != nullptr) {
        // The banner height is in pixels and anchoredPosition in canvas units, so it is converted
        // before it is added.
        takeRect->anchoredPosition.y += utils.DistanceFromPixelsToUi(
            *canvas, static_cast<float>(AdsLoader::Get().GetBannerHeightInPixels()));
    }
    const int screenHeight = input().screenHeight();
    const int nativeHeight = platform::DeviceInfo().displaySystemHeight();
    // When the app's screen is shorter than the display, the button rises by the difference: 1840
    // of 1920 pixels gives 80, converted to canvas units.
    if (screenHeight < nativeHeight && takeRect != nullptr && canvas != nullptr) {
        takeRect->anchoredPosition.y +=
            utils.DistanceFromPixelsToUi(*canvas, static_cast<float>(nativeHeight - screenHeight));
    }
    camera1 = gameObject().GetComponent<engine::Camera>();
    DiscoverCameras();
    Wire(buttonNext, [this] { Next(); });
    Wire(buttonPrev, [this] { Prev(); });
    WireAndOpen();
}

void ExternalCam::ComputeBounds() {
    if (camera1 == nullptr) {
        return;
    }
    // Uses orthographicSize as the half height and scales it by the aspect ratio for the half
    // width: size 5 on a 1080 by 1920 screen gives 2.8125 by 5. The max keeps a zero height from
    // dividing by zero.
    const float h = camera1->orthographicSize;
    bounds = {h * static_cast<float>(input().screenWidth()) /
                  static_cast<float>(std::max(input().screenHeight(), 1)),
              h};
}

GestureTarget* ExternalCam::Target() {
    return pelkoPhotoImages;
}

glm::vec3 ExternalCam::ToGestureSpace(glm::vec2 screen) const {
    if (camera1 == nullptr) {
        // Without a camera the gestures stay in screen pixels.
        return {screen, 0.0f};
    }
    return engine::ui::ScreenToWorldPoint(
        *camera1, screen,
        {static_cast<float>(input().screenWidth()), static_cast<float>(input().screenHeight())});
}

void ExternalCam::Next() {
    if (pelkoPhotoImages != nullptr) {
        pelkoPhotoImages->Next();
    }
}

void ExternalCam::Prev() {
    if (pelkoPhotoImages != nullptr) {
        pelkoPhotoImages->Prev();
    }
}

void ExternalCam::HideUI() {
    for (engine::ui::Button* button : {buttonBack, buttonSave, buttonShare, buttonSwitch,
                                       buttonTakePhoto, buttonNext, buttonPrev}) {
        ShowButton(button, false);
    }
}

void ExternalCam::OnShowTake() {
    ShowButton(buttonPrev, true);
    ShowButton(buttonNext, true);
}

void ExternalCam::OnShowSaving() {
    ShowButton(buttonPrev, false);
    ShowButton(buttonNext, false);
}

// Hides more than OnShowSaving, which covers just the previous and next buttons: here the back,
// save, share, switch and shutter buttons go too.
void ExternalCam::AfterBlinkStarted() {
    HideUI();
    SetMessage(DataManager::Manager().GetText().SAVING);
}

void ExternalCam::ReportPhotoTaken() {
    // Without a picture object the report says 0, as in "BackCamera:Image_0".
    const int picture = pelkoPhotoImages != nullptr ? pelkoPhotoImages->currentImage : 0;
    AnalyticsManager::Manager().SendInteractionEvent(
        Scene::Photos, InteractionType::PhotoTaken,
        std::string(isFrontCam ? "FrontCamera" : "BackCamera") + ":Image_" +
            std::to_string(picture));
}

}  // namespace pelko
