/*
 * Assembles the sticker photo scene around an ExternalCam controller. The builder makes the camera
 * and both canvases, then puts the camera picture and the sticker on the photo canvas, where they
 * are captured, and the buttons on the overlay, where they are not. Each piece is handed to the
 * controller through a pointer. No click handlers are attached here; the buttons are only placed
 * and passed on.
 */
#include "scenes/photo/photos_scene.h"

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/camera_space_element.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "photo/external_cam.h"
#include "photo/pelko_photo_images.h"
#include "scenes/photo/photo_scene_parts.h"

namespace pelko {

void RegisterPhotosScene(engine::SceneManager& scenes) {
    scenes.Register(kPhotosScene, [](engine::Scene& scene) {
        engine::Camera& camera = AddPhotoCamera(scene, 5.0f);
        const PhotoCanvases canvases = AddPhotoCanvases(scene);
        // The controller shares the camera's object, unlike the portrait scene, where it has an
        // object of its own and a pointer to the camera.
        auto& flow = camera.gameObject().AddComponent<ExternalCam>();
        flow.canvas = canvases.overlay->GetComponent<engine::ui::Canvas>();
        flow.cortinilla = canvases.curtain;

        flow.camImagen = &AddCameraPicture(scene, *canvases.photo);
        // Created after the camera picture so that the sticker is drawn over it.
        auto& sticker = AddElement(scene, *canvases.photo, "PelkoPhotoImages");
        auto& stickerImage = sticker.gameObject().AddComponent<engine::ui::Image>();
        stickerImage.raycastTarget = false;
        auto& placement = sticker.gameObject().AddComponent<engine::ui::CameraSpaceElement>();
        placement.camera = &camera;
        // The size is in world units, tied to the camera's half height of 5: 7 of the 10 visible
        // units, or 70 per cent of the screen's height. Change one and the other needs another
        // look.
        placement.worldSize = {6.0f, 7.0f};
        auto& images = sticker.gameObject().AddComponent<PelkoPhotoImages>();
        images.images = Pictures("Photo/stickers", "pelko", 4);
        flow.pelkoPhotoImages = &images;

        auto& mainUi = AddElement(scene, *canvases.overlay, "MainUi");
        mainUi.Stretch();
        flow.mainUi = &mainUi;
        auto& bottomUi = AddElement(scene, *canvases.overlay, "BottomUi");
        bottomUi.Stretch();
        flow.bottomUi = &bottomUi;
        flow.buttonBack = &AddPictureButton(scene, mainUi.gameObject(), "ButtonBack", "button_back",
                                            {0.0f, 1.0f}, {40.0f, -40.0f});
        flow.buttonSwitch = &AddPictureButton(scene, mainUi.gameObject(), "ButtonSwitch",
                                              "button_switch", {1.0f, 1.0f}, {-40.0f, -40.0f});
        // Save spans x -245 to -55 and the shutter -120 to 120 at about the same height, so they
        // overlap. The layout counts on the flow showing the shutter and the save and share pair
        // at different times.
        flow.buttonTakePhoto =
            &AddPictureButton(scene, bottomUi.gameObject(), "ButtonTakePhoto", "button_shutter",
                              {0.5f, 0.0f}, {0.0f, 80.0f}, 240.0f);
        flow.buttonPrev = &AddPictureButton(scene, bottomUi.gameObject(), "ButtonPrev",
                                            "button_prev", {0.0f, 0.0f}, {60.0f, 105.0f});
        flow.buttonNext = &AddPictureButton(scene, bottomUi.gameObject(), "ButtonNext",
                                            "button_next", {1.0f, 0.0f}, {-60.0f, 105.0f});
        flow.buttonSave = &AddPictureButton(scene, bottomUi.gameObject(), "ButtonSave",
                                            "button_save", {0.5f, 0.0f}, {-150.0f, 100.0f});
        flow.buttonShare = &AddPictureButton(scene, bottomUi.gameObject(), "ButtonShare",
                                             "button_share", {0.5f, 0.0f}, {150.0f, 100.0f});
        // Added last, so the flash covers the buttons and the toast lies over the flash.
        AddFlashToastAndCurtain(scene, *canvases.overlay, flow);
    });
}

}  // namespace pelko
