// The camera photo flow that both photo scenes run: the live camera picture, switching between
// the back and the front camera, gestures on the scene's target, the shutter with its black
// flash, the capture turned upright, saving to the gallery album, sharing, the toast, and
// leaving through the ad transition scene. Each scene's controller derives from it and fills in
// its own elements, modes, gesture space and analytics.
#pragma once

#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>

#include "core/analytics_names.h"
#include "engine/handle.h"
#include "engine/render/pixel_image.h"
#include "engine/task.h"
#include "platform/camera.h"
#include "ui/screen_banner_manager.h"

namespace engine {
class Camera;
class GameObject;
struct Touch;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace pelko {

class CameraPicture;
class GestureTarget;
class MessageWindow;

class PhotoFlow : public ScreenBannerManager {
  public:
    PhotoFlow();
    ~PhotoFlow() override;

    engine::ui::Image* camImagen = nullptr;
    std::optional<std::string> frontCamName;
    std::optional<std::string> backCamName;
    bool isFrontCam = false;
    bool isOnlyOneCam = false;
    bool isFirstTimeCameraAsign = false;
    float aspectRatioScreen = 1.0f;
    float aspectRatioAndroid = 1.7777777f;
    glm::vec2 bounds{0.0f};
    glm::vec3 lastTouch{0.0f};
    glm::vec3 scaleLastDistance{0.0f};
    glm::vec3 rotationLastVector{0.0f};
    int getRotation = 0;
    std::optional<engine::PixelImage> screenshot;
    engine::ui::Image* imageBlink = nullptr;
    bool isBlinking = false;
    bool isDarken = true;
    float blinkVelocy = 4.0f;
    bool isSaving = false;
    bool isSaved = false;
    engine::ui::Text* messageText = nullptr;
    engine::ui::Text* messageTextShadow = nullptr;
    MessageWindow* messageWindow = nullptr;
    engine::GameObject* cortinilla = nullptr;
    engine::ui::Button* buttonBack = nullptr;
    engine::ui::Button* buttonSave = nullptr;
    engine::ui::Button* buttonShare = nullptr;
    engine::ui::Button* buttonSwitch = nullptr;
    engine::ui::Button* buttonTakePhoto = nullptr;
    engine::Camera* camera1 = nullptr;

    void SwitchCam();
    void TakePhoto();
    void SavePhoto();
    void Share();
    void BackAction();
    void Exit();
    bool AsignCamera(const std::optional<std::string>& name);
    void ShowTake();
    void ShowSaving();
    void UpdateBlink();
    void MoveTo();
    void Move1(const engine::Touch& touch);
    void Move2(const engine::Touch& touch1, const engine::Touch& touch2);
    void Scale(const engine::Touch& touch1, const engine::Touch& touch2);
    void Rotate(const engine::Touch& touch1, const engine::Touch& touch2);
    void PhotoBlink();
    void GetRotation();
    void SaveToGallery();
    void ShowMessageIsSaved();
    [[nodiscard]] std::optional<engine::PixelImage> ImagePhoto();
    [[nodiscard]] engine::PixelImage RotateTextureIfWeNeed(const engine::PixelImage& in) const;

    [[nodiscard]] platform::CameraSource* cameraSource() const { return source_.get(); }
    [[nodiscard]] bool switching() const { return switching_; }
    [[nodiscard]] bool savePending() const { return savePending_; }
    // The file of the photo on screen, once it is durably saved.
    [[nodiscard]] const std::filesystem::path& savedFile() const { return savedFile_; }
    // The photo on screen is no longer the one saved (the dress-up studio's outfit changed).
    void PhotoChanged();

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // Camera discovery, with the scene's bounds worked out after the aspect ratios.
    void DiscoverCameras();
    // After discovery: the shared buttons wired to their handlers, EXIT listened for, then the
    // scene opens behind the curtain in take mode — or, with no camera, leaves at once (false).
    bool WireAndOpen();
    static void Wire(engine::ui::Button* button, std::function<void()> call);
    virtual void ComputeBounds() = 0;
    virtual bool& ShutterReady() = 0;
    virtual Scene AnalyticsScene() const = 0;
    virtual GestureTarget* Target() = 0;
    // Gestures act in review mode (dress-up) or in take mode (sticker).
    virtual bool GesturesActive() const = 0;
    virtual glm::vec3 ToGestureSpace(glm::vec2 screen) const = 0;
    virtual bool AcceptsMove1(const engine::Touch&) const { return true; }
    // The height in pixels of the strip at the bottom that the photo leaves out.
    virtual int BottomStrip() const { return 0; }
    virtual void OnAsignCamera(const std::optional<std::string>&) {}
    virtual bool SwitchWaitsForShutter() const { return false; }
    virtual void OnShowTake() {}
    virtual void OnShowSaving() {}
    virtual void AfterBlinkStarted() {}
    virtual void ReportPhotoTaken() = 0;
    virtual void BackFromReview() { ShowTake(); }
    virtual void OnAppResumed();

    void ReleaseSource();
    void SetMessage(const std::string& text);
    void ShowButton(engine::ui::Button* button, bool shown);

  private:
    engine::Task SwitchCamCor();
    engine::Task Wait();
    bool SavingPhotoToGallery();
    void FitPicture(const platform::CameraSource& source, const std::string& name);

    std::unique_ptr<platform::CameraSource> source_;
    // A handle: the picture may go before the flow when the scene ends.
    engine::ComponentHandle picture_;
    [[nodiscard]] CameraPicture* Picture() const;
    bool switching_ = false;
    bool savePending_ = false;
    bool shareWhenSaved_ = false;
    bool pausedByApp_ = false;
    int photoGeneration_ = 0;
    std::filesystem::path savedFile_;
};

}  // namespace pelko
