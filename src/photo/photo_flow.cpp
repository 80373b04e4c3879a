/*
 * Runs the photo session as a cycle between take mode, with the camera playing, and review mode,
 * with it paused. DiscoverCameras opens a source and has to come before WireAndOpen, which starts
 * take mode. TakePhoto pauses the source and starts the flash, and UpdateBlink enters review when
 * the flash ends. A save renders the scene at once but finishes in a callback, so photoGeneration_
 * ties each result to its photo. ShutterReady, a flag held by the derived scene, blocks a new shot
 * during a flash or a camera switch.
 */
#include "photo/photo_flow.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/analytics_manager.h"
#include "core/data_manager.h"
#include "core/event_manager.h"
#include "core/rating_utility.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ratio_fitter.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "photo/camera_picture.h"
#include "photo/gesture_target.h"
#include "photo/photo_file_name.h"
#include "platform/capture.h"
#include "platform/device.h"
#include "platform/gallery.h"
#include "platform/services.h"
#include "platform/share.h"
#include "ui/message_window.h"

namespace pelko {
namespace {

constexpr float kSwitchStep = 0.3f;

void SetZRotation(engine::GameObject& object, float degrees) {
    object.transform().localRotation =
        glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
}

}  // namespace

// Signed angle in radians, negated when y is zero or above: (0, 1) gives -pi/2 and (0, -1) gives
// pi/2. A vector too short to have a direction counts as x = 0, which avoids a division by zero.
float FingerAngle(glm::vec3 vector) {
    const float length = glm::length(vector);
    const float x = length > 1e-6f && std::isfinite(length) ? vector.x / length : 0.0f;
    float a = std::acos(std::clamp(x, -1.0f, 1.0f));
    if (!(vector.y < 0.0f)) {
        a = -a;
    }
    return a;
}

PhotoFlow::PhotoFlow() {
    Handles<&PhotoFlow::Exit>("Exit");
}

PhotoFlow::~PhotoFlow() = default;

void PhotoFlow::Awake() {
    ScreenBannerManager::Awake();
    if (camImagen != nullptr) {
        auto* picture = camImagen->gameObject().GetComponent<CameraPicture>();
        if (picture == nullptr) {
            picture = &camImagen->gameObject().AddComponent<CameraPicture>();
        }
        picture_ = picture->handle();
    }
}

// Resolved again at each use; null when Awake had no camImagen or the component has gone, so
// callers test it.
CameraPicture* PhotoFlow::Picture() const {
    return dynamic_cast<CameraPicture*>(picture_.Get());
}

void PhotoFlow::Wire(engine::ui::Button* button, std::function<void()> call) {
    if (button != nullptr) {
        button->onClick.push_back(std::move(call));
    }
}

// Each call appends handlers to the buttons, so calling it twice would make one press act twice.
bool PhotoFlow::WireAndOpen() {
    Wire(buttonBack, [this] { BackAction(); });
    Wire(buttonSwitch, [this] { SwitchCam(); });
    Wire(buttonTakePhoto, [this] { TakePhoto(); });
    Wire(buttonSave, [this] { SavePhoto(); });
    Wire(buttonShare, [this] { Share(); });
    EventManager::Manager().Listen(this, Evento::EXIT);
    if (!frontCamName && !backCamName) {
        // Nothing to photograph: back to the main scene behind the closed curtain.
        Exit();
        return false;
    }
    if (cortinilla != nullptr) {
        cortinilla->SetActive(true);
    }
    EventManager::Manager().Send(Evento::TRANSITION_IN);
    ShowTake();
    return true;
}

void PhotoFlow::DiscoverCameras() {
    aspectRatioScreen = static_cast<float>(input().screenHeight()) /
                        static_cast<float>(std::max(input().screenWidth(), 1));
    aspectRatioAndroid = 1.7777777f;
    ComputeBounds();
    const std::vector<platform::CameraDevice> devices = platform::CameraDevices().devices();
    if (devices.empty()) {
        engine::log::Info("Photo: no camera on this device");
    }
    isOnlyOneCam = devices.size() == 1;
    // With several cameras facing the same way, the last one listed keeps the name.
    for (const platform::CameraDevice& device : devices) {
        (device.isFrontFacing ? frontCamName : backCamName) = device.name;
    }
    isFirstTimeCameraAsign = true;
    // AsignCamera flips isFrontCam when it succeeds, so the flag is set outright afterwards. The
    // front camera is tried when the back one is absent or fails to open.
    if (AsignCamera(backCamName)) {
        isFrontCam = false;
    } else if (AsignCamera(frontCamName)) {
        isFrontCam = true;
    } else if (camImagen != nullptr) {
        camImagen->gameObject().SetActive(false);
    }
}

// Opens the named camera and hands it to the picture; false means that nothing was opened. Without
// a name the present source is kept, but with one the old source is gone even if opening fails.
// Success flips isFrontCam, which suits a switch between the two cameras.
bool PhotoFlow::AsignCamera(const std::optional<std::string>& name) {
    OnAsignCamera(name);
    if (!name) {
        return false;
    }
    // One source at a time: a device opens once, so the old one goes first.
    ReleaseSource();
    source_ = platform::CameraDevices().Open(*name, 1280, 720, 30);
    if (!source_) {
        return false;
    }
    FitPicture(*source_, *name);
    // The first source is not played here; ShowTake starts it when the scene opens.
    if (isFirstTimeCameraAsign) {
        isFirstTimeCameraAsign = false;
    } else if (!source_->isPlaying()) {
        source_->Play();
    }
    if (CameraPicture* picture = Picture()) {
        picture->source = source_.get();
    }
    isFrontCam = !isFrontCam;
    return true;
}

// Phones deliver 16:9 frames turned a quarter, so the picture is turned back and sized to
// cover the screen; a desktop camera's frames come upright in their own aspect, so the picture
// keeps that aspect, covers the screen, and the front camera shows mirrored like a mirror.
void PhotoFlow::FitPicture(const platform::CameraSource& source, const std::string& name) {
    if (camImagen == nullptr) {
        return;
    }
    engine::GameObject& object = camImagen->gameObject();
    auto* rect = object.GetComponent<engine::ui::RectTransform>();
    auto* fitter = object.GetComponent<engine::ui::RatioFitter>();
    if (fitter == nullptr) {
        fitter = &object.AddComponent<engine::ui::RatioFitter>();
    }
    const bool front = name == frontCamName;
    const bool phone = platform::DeviceInfo().platform() == platform::RuntimePlatform::Android;
    glm::vec2 canvasSize{static_cast<float>(input().screenWidth()),
                         static_cast<float>(input().screenHeight())};
    if (canvas != nullptr) {
        canvasSize = canvas->rect().size();
    }
    if (phone) {
        // The quarter turn lays the picture's width along the screen's height. On a 1080 by 2400
        // screen and canvas, 1.78 is below 2.22, so the width becomes 2400 and the height 2400 /
        // 1.78 = 1350, which covers 1080. On a squarer screen the height takes the canvas width
        // and the ratio gives the length.
        fitter->ratio = aspectRatioAndroid;
        fitter->mode = aspectRatioAndroid < aspectRatioScreen
                           ? engine::ui::RatioFitter::Mode::WidthControlsHeight
                           : engine::ui::RatioFitter::Mode::HeightControlsWidth;
        // After the quarter turn the picture's y axis runs across the screen, so negating y
        // mirrors the front camera left to right.
        object.transform().localScale = {source.videoVerticallyMirrored() ? -1.0f : 1.0f,
                                         front ? -1.0f : 1.0f, 1.0f};
        SetZRotation(object, name == backCamName ? -90.0f : 90.0f);
        const float side = aspectRatioAndroid < aspectRatioScreen ? canvasSize.y : canvasSize.x;
        if (rect != nullptr) {
            rect->sizeDelta = {side, side};
        }
        if (source.videoRotationAngle() == 90 && front) {
            SetZRotation(object, -90.0f);
        }
    } else {
        const float frameAspect = static_cast<float>(std::max(source.width(), 1)) /
                                  static_cast<float>(std::max(source.height(), 1));
        const float screenAspect = canvasSize.x / std::max(canvasSize.y, 1.0f);
        fitter->ratio = frameAspect;
        // A 1280 by 720 frame on a 1024 by 768 canvas compares 1.78 with 1.33, so the height stays
        // 768 and the width becomes 1365, enough to cover 1024.
        fitter->mode = frameAspect > screenAspect
                           ? engine::ui::RatioFitter::Mode::HeightControlsWidth
                           : engine::ui::RatioFitter::Mode::WidthControlsHeight;
        object.transform().localScale = {front ? -1.0f : 1.0f,
                                         source.videoVerticallyMirrored() ? -1.0f : 1.0f, 1.0f};
        SetZRotation(object, static_cast<float>(-source.videoRotationAngle()));
        if (rect != nullptr) {
            rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
            rect->anchoredPosition = {0.0f, 0.0f};
            rect->sizeDelta = canvasSize;
        }
    }
    fitter->Apply();
}

// The picture holds a raw pointer to the source, so that pointer is cleared before the source is
// destroyed.
void PhotoFlow::ReleaseSource() {
    if (CameraPicture* picture = Picture()) {
        picture->source = nullptr;
    }
    source_.reset();
}

void PhotoFlow::SwitchCam() {
    if (switching_) {
        return;  // one switch at a time: a second press while one runs is ignored
    }
    StartCoroutine(SwitchCamCor());
}

// Stops, releases and reopens in steps of 0.3 seconds, with switching_ set and the shutter blocked
// until Wait ends. The early return comes before either flag is touched, so a refused switch
// leaves nothing to undo.
engine::Task PhotoFlow::SwitchCamCor() {
    if (isOnlyOneCam || (SwitchWaitsForShutter() && !ShutterReady())) {
        co_return;
    }
    switching_ = true;
    ShutterReady() = false;
    if (source_ && source_->isPlaying()) {
        source_->Stop();
    }
    co_await engine::WaitSeconds{kSwitchStep};
    if (source_) {
        ReleaseSource();
    }
    co_await engine::WaitSeconds{kSwitchStep};
    const bool wasFront = isFrontCam;
    // A failed open leaves isFrontCam as it was, so the second call goes back to the former
    // camera. Its success would flip the flag, and wasFront restores it.
    if (!AsignCamera(isFrontCam ? backCamName : frontCamName)) {
        (void)AsignCamera(isFrontCam ? frontCamName : backCamName);
        isFrontCam = wasFront;
    }
    co_await Wait();
}

engine::Task PhotoFlow::Wait() {
    co_await engine::WaitSeconds{kSwitchStep};
    ShutterReady() = true;
    switching_ = false;
}

void PhotoFlow::Update() {
    UpdateBlink();
    MoveTo();
    if (input().BackKeyDown()) {
        BackAction();
    }
}

void PhotoFlow::UpdateBlink() {
    if (!isBlinking || imageBlink == nullptr) {
        return;
    }
    const float a = imageBlink->color.a;
    const float dt = time().deltaTime();
    if (isDarken) {
        if (a < 1.0f) {
            imageBlink->color = {0.0f, 0.0f, 0.0f, a + blinkVelocy * dt};
        } else {
            imageBlink->color = {0.0f, 0.0f, 0.0f, 1.0f};
            isDarken = false;
        }
    } else if (a > 0.0f) {
        imageBlink->color = {0.0f, 0.0f, 0.0f, a - blinkVelocy * dt};
    } else {
        imageBlink->color = {0.0f, 0.0f, 0.0f, 0.0f};
        isBlinking = false;
        // PhotoBlink does not set isDarken, so it is put back here for the next flash.
        isDarken = true;
        ShowSaving();
        imageBlink->gameObject().SetActive(false);
    }
}

void PhotoFlow::MoveTo() {
    if (!GesturesActive() || input().touchCount() < 1) {
        return;
    }
    if (input().touchCount() == 1) {
        Move1(input().GetTouch(0));
    } else {
        Move2(input().GetTouch(0), input().GetTouch(1));
        Scale(input().GetTouch(0), input().GetTouch(1));
        Rotate(input().GetTouch(0), input().GetTouch(1));
    }
}

void PhotoFlow::Move1(const engine::Touch& touch) {
    if (!AcceptsMove1(touch)) {
        return;
    }
    GestureTarget* target = Target();
    if (target == nullptr) {
        engine::log::Warning("Photo: the gesture target is missing; the move is skipped");
        return;
    }
    const glm::vec3 p = ToGestureSpace(touch.position);
    // Starting from the touch itself makes the first delta zero, so the target does not jump to a
    // new finger.
    if (touch.phase == engine::TouchPhase::Began) {
        lastTouch = p;
    }
    const glm::vec3 delta = p - lastTouch;
    lastTouch = p;
    target->Position({delta.x, delta.y, 0.0f}, bounds);
}

// Moves by the midpoint of two fingers. When one lifts, the position and lastTouch both go to the
// finger that remains, so this frame's delta is zero and Move1 carries on from there without a
// jump.
void PhotoFlow::Move2(const engine::Touch& touch1, const engine::Touch& touch2) {
    const glm::vec3 m = ToGestureSpace((touch1.position + touch2.position) * 0.5f);
    if (touch2.phase == engine::TouchPhase::Began || touch1.phase == engine::TouchPhase::Began) {
        lastTouch = m;
    }
    glm::vec3 current = m;
    if (touch2.phase == engine::TouchPhase::Ended) {
        current = ToGestureSpace(touch1.position);
        lastTouch = current;
    }
    if (touch1.phase == engine::TouchPhase::Ended) {
        current = ToGestureSpace(touch2.position);
        lastTouch = current;
    }
    const glm::vec3 delta = current - lastTouch;
    lastTouch = current;
    if (GestureTarget* target = Target()) {
        target->Position({delta.x, delta.y, 0.0f}, bounds);
    }
}

// Passes on the change in finger distance: from 3 to 3.5 units apart gives 0.5, and closing
// fingers give a negative value. The second finger's start makes the first difference zero.
void PhotoFlow::Scale(const engine::Touch& touch1, const engine::Touch& touch2) {
    const glm::vec3 v = ToGestureSpace(touch1.position) - ToGestureSpace(touch2.position);
    if (touch2.phase == engine::TouchPhase::Began) {
        scaleLastDistance = v;
    }
    const float d = glm::length(v) - glm::length(scaleLastDistance);
    scaleLastDistance = v;
    if (GestureTarget* target = Target()) {
        target->Scale(d);
    }
}

void PhotoFlow::Rotate(const engine::Touch& touch1, const engine::Touch& touch2) {
    const glm::vec3 v{touch1.position - touch2.position, 0.0f};
    if (touch2.phase == engine::TouchPhase::Began) {
        rotationLastVector = v;
    }
    const float a = FingerAngle(v);
    const float b = FingerAngle(rotationLastVector);
    rotationLastVector = v;
    if (GestureTarget* target = Target()) {
        // Previous minus current, because FingerAngle negates the upper half: from (1, 0) to (0,
        // 1) this is 0 - (-pi/2) = pi/2. Crossing the negative x axis adds or drops a full turn,
        // which leaves the same orientation.
        target->Rotate(b - a);
    }
}

void PhotoFlow::TakePhoto() {
    if (!source_ || !ShutterReady()) {
        return;
    }
    ShutterReady() = false;
    if (source_->isPlaying()) {
        source_->Pause();
    } else {
        source_->Play();
    }
    PhotoBlink();
    AfterBlinkStarted();
    // The tilt is read at the press, so a later capture is turned by how the device was held then
    // and not at the time of saving.
    GetRotation();
    ReportPhotoTaken();
}

void PhotoFlow::PhotoBlink() {
    isBlinking = true;
    if (imageBlink != nullptr) {
        imageBlink->color = {0.0f, 0.0f, 0.0f, 0.0f};
        imageBlink->gameObject().SetActive(true);
    }
    if (auto* shutter = gameObject().GetComponent<engine::AudioSource>()) {
        shutter->Play();
    }
}

void PhotoFlow::GetRotation() {
    const glm::vec3 tilt = input().acceleration();
    getRotation = UprightTurn(tilt.x, tilt.y);
}

void PhotoFlow::ShowTake() {
    isSaving = false;
    isSaved = false;
    PhotoChanged();
    ShutterReady() = true;
    // A finger still down becomes the reference point, so the next move starts from it and not
    // from an old position.
    if (input().touchCount() > 0) {
        lastTouch = ToGestureSpace(input().GetTouch(0).position);
    }
    if (source_ && !source_->isPlaying()) {
        source_->Play();
    }
    ShowButton(buttonBack, true);
    ShowButton(buttonSwitch, true);
    ShowButton(buttonTakePhoto, true);
    ShowButton(buttonSave, false);
    ShowButton(buttonShare, false);
    OnShowTake();
}

void PhotoFlow::ShowSaving() {
    isSaving = true;
    ShowButton(buttonBack, true);
    ShowButton(buttonSave, true);
    ShowButton(buttonShare, true);
    ShowButton(buttonSwitch, false);
    ShowButton(buttonTakePhoto, false);
    OnShowSaving();
}

void PhotoFlow::ShowButton(engine::ui::Button* button, bool shown) {
    if (button != nullptr) {
        button->gameObject().SetActive(shown);
    }
}

// Forgets the saved file and raises the generation, so a save still running for the earlier photo
// will not mark this one as saved.
void PhotoFlow::PhotoChanged() {
    isSaved = false;
    savedFile_.clear();
    ++photoGeneration_;
}

// Renders camera1 without the bottom strip. A 1080 by 1920 screen with a strip of 200 must come
// back as 1080 by 1720; another size, or a strip as high as the screen, gives nullopt.
std::optional<engine::PixelImage> PhotoFlow::ImagePhoto() {
    const int width = input().screenWidth();
    const int height = input().screenHeight();
    const int strip = BottomStrip();
    if (camera1 == nullptr || strip < 0 || strip >= height) {
        engine::log::Error("Photo: nothing to capture (strip " + std::to_string(strip) +
                           " of a screen " + std::to_string(height) + " high)");
        return std::nullopt;
    }
    std::optional<engine::PixelImage> image =
        platform::Captures().Render(*camera1, width, height, strip);
    if (!image || !image->valid() || image->width != width || image->height != height - strip) {
        engine::log::Error("Photo: the capture came back incomplete");
        return std::nullopt;
    }
    return RotateTextureIfWeNeed(*image);
}

engine::PixelImage PhotoFlow::RotateTextureIfWeNeed(const engine::PixelImage& in) const {
    return engine::RotateUpright(in, getRotation);
}

// True means that a save was handed over, not that it succeeded, which the callback learns. False
// means that the capture failed and nothing was handed over.
bool PhotoFlow::SavingPhotoToGallery() {
    const std::string name = PhotoFileName(platform::DeviceInfo().LocalNow());
    screenshot = ImagePhoto();
    if (!screenshot) {
        return false;
    }
    // Set before Save, so that a callback running inside that call would not have its reset
    // overwritten.
    savePending_ = true;
    const int generation = photoGeneration_;
    platform::PhotoGallery().Save(
        *screenshot, kPhotoQuality, kPhotoAlbum, name,
        [self = handle(), generation](const platform::GallerySaveResult& result) {
            auto* flow = dynamic_cast<PhotoFlow*>(self.Get());
            if (flow == nullptr) {
                return;  // the scene has ended; the file stays in the gallery
            }
            flow->savePending_ = false;
            // The share request is used up before the result is checked, so a failed save cannot
            // leave it behind for a later photo.
            const bool share = flow->shareWhenSaved_;
            flow->shareWhenSaved_ = false;
            if (!result.saved) {
                engine::log::Error(
                    "Photo: the photo could not be saved to the gallery; the next save tries "
                    "again");
                return;
            }
            // If the photo has changed since, the file exists but isSaved must not speak for the
            // new photo. The share below goes ahead even so, because Share leaves review mode
            // right after asking, and by default that raises the generation.
            if (generation == flow->photoGeneration_) {
                flow->isSaved = true;
                flow->savedFile_ = result.file;
            }
            if (share) {
                platform::Share().ShareFile(result.file);
            }
        });
    return true;
}

void PhotoFlow::SaveToGallery() {
    const LanguageTexts& texts = DataManager::Manager().GetText();
    if (isSaved) {
        SetMessage(texts.SAVED);
        ShowMessageIsSaved();
        return;
    }
    if (!savePending_ && !SavingPhotoToGallery()) {
        return;
    }
    SetMessage(texts.SAVING);
    ShowMessageIsSaved();
}

void PhotoFlow::ShowMessageIsSaved() {
    if (messageWindow != nullptr) {
        messageWindow->Play();
    }
}

void PhotoFlow::SetMessage(const std::string& text) {
    for (engine::ui::Text* element : {messageText, messageTextShadow}) {
        if (element != nullptr) {
            element->text = text;
        }
    }
}

void PhotoFlow::SavePhoto() {
    SaveToGallery();
    AnalyticsManager::Manager().SendInteractionEvent(AnalyticsScene(),
                                                     InteractionType::ButtonPressed, "SavePhoto");
}

// Shares a saved file at once, or requests a save and lets its callback share. The request is set
// before SaveToGallery so that the callback finds it, and withdrawn if no save is pending
// afterwards, as when the capture failed. BackAction has to follow, because its default path from
// review through ShowTake clears savedFile_ and restarts the camera.
void PhotoFlow::Share() {
    if (isSaved && !savedFile_.empty()) {
        platform::Share().ShareFile(savedFile_);
    } else {
        // The share sheet gets the file once it is complete on disk.
        shareWhenSaved_ = true;
        SaveToGallery();
        if (!savePending_) {
            shareWhenSaved_ = false;
        }
    }
    BackAction();
    AnalyticsManager::Manager().SendInteractionEvent(AnalyticsScene(),
                                                     InteractionType::ButtonPressed, "SharePhoto");
    RatingUtility::ShowRatePopUp(AnalyticsScene());
}

void PhotoFlow::BackAction() {
    if (isSaving) {
        BackFromReview();
        return;
    }
    if (cortinilla != nullptr) {
        cortinilla->SetActive(true);
    }
    EventManager::Manager().Send(Evento::TRANSITION_OUT);
}

void PhotoFlow::Exit() {
    DataManager::Manager().nextScene = "TalkingScene";
    engine().scenes().LoadScene("AdsScene");
}

// Notes whether the pause itself stopped the camera, so that a source already paused for review
// stays paused on return.
void PhotoFlow::OnApplicationPause(bool paused) {
    if (paused) {
        if (source_ && source_->isPlaying()) {
            source_->Pause();
            pausedByApp_ = true;
        }
        return;
    }
    OnAppResumed();
}

void PhotoFlow::OnAppResumed() {
    if (pausedByApp_ && source_ && !source_->isPlaying()) {
        source_->Play();
    }
    pausedByApp_ = false;
}

void PhotoFlow::OnDestroy() {
    if (source_ && source_->isPlaying()) {
        source_->Stop();
    }
    ReleaseSource();
}

}  // namespace pelko
