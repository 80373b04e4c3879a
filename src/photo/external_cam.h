// The sticker scene's controller: a character picture over the live camera picture, chosen
// with the next and previous buttons and placed with the gestures before the photo, which
// captures the whole screen as the scene camera renders it.
#pragma once

#include "photo/photo_flow.h"

namespace pelko {

class PelkoPhotoImages;

class ExternalCam : public PhotoFlow {
  public:
    PelkoPhotoImages* pelkoPhotoImages = nullptr;
    engine::ui::Button* buttonPrev = nullptr;
    engine::ui::Button* buttonNext = nullptr;
    bool isTakePhotoAllowed = true;

    void Next();
    void Prev();
    void HideUI();

  protected:
    void Awake() override;
    void ComputeBounds() override;
    bool& ShutterReady() override { return isTakePhotoAllowed; }
    Scene AnalyticsScene() const override { return Scene::Photos; }
    GestureTarget* Target() override;
    bool GesturesActive() const override { return !isSaving; }
    glm::vec3 ToGestureSpace(glm::vec2 screen) const override;
    void OnShowTake() override;
    void OnShowSaving() override;
    void AfterBlinkStarted() override;
    void ReportPhotoTaken() override;
};

}  // namespace pelko
