/*
 * Supplies the building blocks that the photo scene builders call in turn. The layers split the
 * screen in two: the camera renders the photo layer alone, so what goes on the photo canvas ends
 * up in the picture, while the overlay canvas stays out of it. A builder makes the camera and
 * canvases first, hangs elements on one canvas or the other, and calls AddFlashToastAndCurtain
 * last so that flash and toast lie over the buttons. The functions return references or pointers
 * to objects the scene holds, so callers must not delete them.
 */
#include "scenes/photo/photo_scene_parts.h"

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "photo/photo_flow.h"
#include "photo/shutter_sound.h"
#include "ui/exit_curtain.h"
#include "ui/message_window.h"
#include "ui/transition.h"

namespace pelko {

// The view is twice halfHeight tall, so 5 shows 10 world units. The mask is 1 << 1 = 2, while the
// overlay's layer 5 would need bit 32, which is why the buttons never reach the photo.
engine::Camera& AddPhotoCamera(engine::Scene& scene, float halfHeight) {
    auto& object = scene.CreateObject("Main Camera");
    object.transform().localPosition = {0.0f, 0.0f, 10.0f};
    auto& camera = object.AddComponent<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = halfHeight;
    camera.background = {0.0f, 0.0f, 0.0f, 1.0f};
    camera.cullingMask = 1u << kPhotoLayer;
    return camera;
}

PhotoCanvases AddPhotoCanvases(engine::Scene& scene) {
    PhotoCanvases canvases;
    // First, so it listens before the controller opens it.
    canvases.curtain = &AddExitCurtain(scene).gameObject();
    canvases.photo = &scene.CreateObject("PhotoCanvas");
    auto& photo = canvases.photo->AddComponent<engine::ui::Canvas>();
    // Both canvases use the same match value, so a size or position in units means the same on the
    // photo and on the overlay.
    photo.matchWidthOrHeight = 0.0f;
    photo.layer = kPhotoLayer;
    canvases.overlay = &scene.CreateObject("OverlayCanvas");
    auto& overlay = canvases.overlay->AddComponent<engine::ui::Canvas>();
    overlay.matchWidthOrHeight = 0.0f;
    overlay.layer = kOverlayLayer;
    overlay.sortingOrder = 10;
    // The event system goes on the overlay canvas; the photo canvas gets none here.
    canvases.overlay->AddComponent<engine::ui::EventSystem>();
    return canvases;
}

engine::ui::RectTransform& AddElement(engine::Scene& scene, engine::GameObject& parent,
                                      const std::string& name) {
    return scene.CreateObject(name, &parent).AddComponent<engine::ui::RectTransform>();
}

engine::ui::Sprite Picture(const std::string& path) {
    engine::ui::Sprite sprite;
    sprite.name = path;
    sprite.texture = path;
    return sprite;
}

// Numbering starts at 0: "Photo/skins", "skin", 2 gives Photo/skins/skin_0.png and skin_1.png. The
// count has to agree with the files in the folder, and a count of 0 gives an empty list.
std::vector<engine::ui::Sprite> Pictures(const std::string& folder, const std::string& stem,
                                         int count) {
    std::vector<engine::ui::Sprite> pictures;
    for (int i = 0; i < count; ++i) {
        pictures.push_back(Picture(folder + "/" + stem + "_" + std::to_string(i) + ".png"));
    }
    return pictures;
}

engine::ui::Button& AddPictureButton(engine::Scene& scene, engine::GameObject& parent,
                                     const std::string& name, const std::string& picture,
                                     glm::vec2 anchor, glm::vec2 position, float size) {
    auto& rect = AddElement(scene, parent, name);
    // Anchor and pivot are the same point, so the offset is the margin from that corner or edge.
    // With anchor {0, 1} and position {40, -40} the button's top left corner sits 40 units in from
    // the parent's.
    rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = {size, size};
    auto& image = rect.gameObject().AddComponent<engine::ui::Image>();
    image.sprite = Picture("Photo/buttons/" + picture + ".png");
    return rect.gameObject().AddComponent<engine::ui::Button>();
}

engine::ui::Image& AddCameraPicture(engine::Scene& scene, engine::GameObject& parent) {
    auto& rect = AddElement(scene, parent, "CamImagen");
    rect.sizeDelta = {1080.0f, 1920.0f};
    auto& image = rect.gameObject().AddComponent<engine::ui::Image>();
    image.color = {1.0f, 1.0f, 1.0f, 1.0f};
    // The picture fills the screen, so it must let touches through.
    image.raycastTarget = false;
    return image;
}

// Despite the name, the curtain is not made here but in AddPhotoCanvases.
void AddFlashToastAndCurtain(engine::Scene& scene, engine::GameObject& overlay, PhotoFlow& flow) {
    auto& flash = AddElement(scene, overlay, "ImageBlink");
    flash.Stretch();
    auto& flashImage = flash.gameObject().AddComponent<engine::ui::Image>();
    flashImage.color = {0.0f, 0.0f, 0.0f, 0.0f};
    flashImage.raycastTarget = false;
    // The flash starts inactive as well as fully transparent, so the flow has to activate it
    // before a change of colour can show.
    flash.gameObject().SetActive(false);
    flow.imageBlink = &flashImage;

    auto& toast = AddElement(scene, overlay, "MessageWindow");
    // High on the screen, clear of the face and of the buttons.
    toast.anchorMin = toast.anchorMax = toast.pivot = {0.5f, 1.0f};
    // The pivot is the top edge, so the toast reaches from 260 to 480 units below the top of the
    // screen.
    toast.anchoredPosition = {0.0f, -260.0f};
    toast.sizeDelta = {720.0f, 220.0f};
    auto& frame = toast.gameObject().AddComponent<engine::ui::Image>();
    frame.sprite = Picture("Photo/toast/toast_frame.png");
    frame.raycastTarget = false;
    auto text = [&](const std::string& name, glm::vec2 offset, engine::Color colour) {
        auto& rect = AddElement(scene, toast.gameObject(), name);
        rect.Stretch();
        rect.anchoredPosition = offset;
        auto& label = rect.gameObject().AddComponent<engine::ui::Text>();
        label.fontSize = 72.0f;
        label.color = colour;
        return &label;
    };
    // The shadow is created before the text so that it is drawn behind it, 4 units to the right
    // and 8 down. Both labels need the same words to line up.
    flow.messageTextShadow = text("MessageTextShadow", {4.0f, -8.0f}, {0.97f, 0.65f, 0.26f, 1.0f});
    flow.messageText = text("MessageText", {0.0f, 0.0f}, {0.27f, 0.22f, 0.37f, 1.0f});
    flow.messageWindow = &toast.gameObject().AddComponent<MessageWindow>();
    toast.gameObject().SetActive(false);

    // The source goes on the flow's own object and no field of the flow is set for it, so it has
    // to stay on that object.
    auto& shutter = flow.gameObject().AddComponent<engine::AudioSource>();
    shutter.clip = MakeShutterSound();
}

}  // namespace pelko
