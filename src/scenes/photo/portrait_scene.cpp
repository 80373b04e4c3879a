/*
 * Assembles the dress-up studio around a WearTheVerisse controller. The photo canvas holds a stack
 * whose creation order is its drawing order, and the overlay holds the guide, buttons and item
 * strip. The builder creates the image layers without sprites and gives the controller lists of
 * pictures to put in them. Tapping an item button calls the matching Change method on the
 * controller through a member pointer. The figure and the guide share one kind of frame, so
 * coordinates in the 1080 x 1920 artwork fit both.
 */
#include "scenes/photo/portrait_scene.h"

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ratio_fitter.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "photo/photo_transform.h"
#include "photo/wear_the_verisse.h"
#include "scenes/photo/photo_scene_parts.h"

namespace pelko {
namespace {

// The figure's frame: the 1080 x 1920 picture frame, as tall as the screen and centred.
engine::ui::RectTransform& AddFigureFrame(engine::Scene& scene, engine::GameObject& parent,
                                          const std::string& name) {
    // Anchors from 0 to 1 with a zero height delta make the frame as tall as its parent, and the
    // fitter derives the width from that. A parent 1920 units tall gives 1080, one 2400 tall gives
    // 1350, so on tall screens the frame may run past the sides instead of distorting the artwork.
    auto& rect = AddElement(scene, parent, name);
    rect.anchorMin = {0.5f, 0.0f};
    rect.anchorMax = {0.5f, 1.0f};
    rect.sizeDelta = {1080.0f, 0.0f};
    auto& fitter = rect.gameObject().AddComponent<engine::ui::RatioFitter>();
    fitter.mode = engine::ui::RatioFitter::Mode::HeightControlsWidth;
    fitter.ratio = 1080.0f / 1920.0f;
    return rect;
}

// A full-frame layer: the artwork is drawn in place on the whole frame, so stretching it is enough
// to line it up with the others. It has no sprite until one is assigned.
engine::ui::Image& AddLayer(engine::Scene& scene, engine::GameObject& parent,
                            const std::string& name) {
    auto& rect = AddElement(scene, parent, name);
    rect.Stretch();
    auto& image = rect.gameObject().AddComponent<engine::ui::Image>();
    image.raycastTarget = false;
    return image;
}

// A small picture placed in the figure's frame by its 1080 x 1920 coordinates (from the top).
engine::ui::Image& AddPlaced(engine::Scene& scene, engine::GameObject& frame,
                             const std::string& name, glm::vec2 centre, glm::vec2 size) {
    auto& rect = AddElement(scene, frame, name);
    // Artwork coordinates run down from the top and anchors up from the bottom, hence the 1 - y.
    // The first earring at {318, 870} gets the anchor {0.294, 0.547}. As a fraction it follows the
    // frame when that grows, while the size stays in canvas units.
    rect.anchorMin = rect.anchorMax = {centre.x / 1080.0f, 1.0f - centre.y / 1920.0f};
    rect.sizeDelta = size;
    auto& image = rect.gameObject().AddComponent<engine::ui::Image>();
    image.raycastTarget = false;
    return image;
}

}  // namespace

void RegisterPortraitScene(engine::SceneManager& scenes) {
    scenes.Register(kPortraitScene, [](engine::Scene& scene) {
        engine::Camera& camera = AddPhotoCamera(scene, 5.0f);
        const PhotoCanvases canvases = AddPhotoCanvases(scene);
        auto& flow = scene.CreateObject("WearTheVerisse").AddComponent<WearTheVerisse>();
        flow.camera1 = &camera;
        flow.canvas = canvases.overlay->GetComponent<engine::ui::Canvas>();
        flow.cortinilla = canvases.curtain;

        // What the photo holds, bottom up: the camera picture (placed by the gestures), the
        // backdrop with its face window, the skin, and the outfit.
        auto& placement = AddElement(scene, *canvases.photo, "PhotoPlacement");
        placement.Stretch();
        flow.camImagen = &AddCameraPicture(scene, placement.gameObject());
        // The gesture component sits on the wrapper, not on the camera picture, and the figure is
        // a sibling of the wrapper. Moving the photo therefore leaves the backdrop and clothes
        // where they are.
        flow.photoTransform = &placement.gameObject().AddComponent<PhotoTransform>();
        auto& figure = AddFigureFrame(scene, *canvases.photo, "Figure");
        flow.background = &AddLayer(scene, figure.gameObject(), "Background");
        flow.skin = &AddLayer(scene, figure.gameObject(), "Skin");
        // Dress, necklace, earrings and crown share this parent, so the controller can show or
        // hide the outfit through one pointer. The skin stays outside it.
        auto& conjunto = AddElement(scene, figure.gameObject(), "Conjunto");
        conjunto.Stretch();
        flow.conjunto = &conjunto.gameObject();
        flow.dress = &AddLayer(scene, conjunto.gameObject(), "Dress");
        flow.necklace = &AddLayer(scene, conjunto.gameObject(), "Necklace");
        flow.earring_1 =
            &AddPlaced(scene, conjunto.gameObject(), "Earring1", {318.0f, 870.0f}, {96.0f, 160.0f});
        // The mirror image of the first earring about the frame's middle: 318 + 762 = 1080.
        flow.earring_2 =
            &AddPlaced(scene, conjunto.gameObject(), "Earring2", {762.0f, 870.0f}, {96.0f, 160.0f});
        flow.crown = &AddLayer(scene, conjunto.gameObject(), "Crown");

        // The lists differ in length, from one necklace to six dresses, so an index is valid only
        // for its own list.
        flow.skins = Pictures("Photo/skins", "skin", 2);
        flow.dresses = Pictures("Photo/dresses", "dress", 6);
        flow.crowns = Pictures("Photo/crowns", "crown", 5);
        flow.necklaces = Pictures("Photo/necklaces", "necklace", 1);
        flow.earrings = Pictures("Photo/earrings", "earring", 6);
        flow.backgrounds = Pictures("Photo/backgrounds", "background", 3);
        // As many icons as backgrounds, so the same index fits both lists; add to them together.
        flow.backgroundsDetails = Pictures("Photo/background_icons", "background_icon", 3);

        // The overlay: the face guide, the buttons, the item strip, the flash and the toast.
        auto& guide = AddFigureFrame(scene, *canvases.overlay, "SiluetaFrame");
        flow.silueta = &AddLayer(scene, guide.gameObject(), "Silueta");
        flow.silueta->sprite = Picture("Photo/guide/silhouette.png");
        auto& mainUi = AddElement(scene, *canvases.overlay, "MainUi");
        mainUi.Stretch();
        flow.mainUi = &mainUi;
        flow.buttonBack = &AddPictureButton(scene, mainUi.gameObject(), "ButtonBack", "button_back",
                                            {0.0f, 1.0f}, {40.0f, -40.0f});
        flow.buttonSwitch = &AddPictureButton(scene, mainUi.gameObject(), "ButtonSwitch",
                                              "button_switch", {1.0f, 1.0f}, {-40.0f, -40.0f});

        auto& strip = AddElement(scene, *canvases.overlay, "ContenedorBotones");
        strip.anchorMin = {0.0f, 0.0f};
        strip.anchorMax = {1.0f, 0.0f};
        strip.pivot = {0.5f, 0.0f};
        // The width delta is 0 because the anchors already span the screen; only the height of 230
        // is fixed.
        strip.sizeDelta = {0.0f, 230.0f};
        auto& stripImage = strip.gameObject().AddComponent<engine::ui::Image>();
        stripImage.color = {0.27f, 0.22f, 0.37f, 0.85f};
        flow.contenedorBotones = &strip;
        auto& touch = AddElement(scene, *canvases.overlay, "TouchBounds");
        touch.Stretch();
        // Covers the screen above the strip: 230 units shorter, then raised by half of that. On a
        // canvas 1920 units tall it runs from 230 to 1920, so touches on the strip fall outside
        // it. The strip's height is repeated here and must change in both places.
        touch.sizeDelta = {0.0f, -230.0f};
        touch.anchoredPosition = {0.0f, 115.0f};
        flow.touchBounds = &touch;
        // Created after the strip, so it is drawn over it; it reaches from 80 to 320 units, past
        // the strip's top edge at 230.
        flow.buttonTakePhoto =
            &AddPictureButton(scene, *canvases.overlay, "ButtonTakePhoto", "button_shutter",
                              {0.5f, 0.0f}, {0.0f, 80.0f}, 240.0f);
        // The base layout moves this block over a bottom banner; the strip, the touch area and
        // the shutter move themselves for reserved space.
        auto& bottomUi = AddElement(scene, *canvases.overlay, "BottomUi");
        bottomUi.Stretch();
        flow.bottomUi = &bottomUi;
        // The offset of 270 leaves 40 units between the strip's top edge and the button.
        flow.buttonSave = &AddPictureButton(scene, bottomUi.gameObject(), "ButtonSave",
                                            "button_save", {0.0f, 0.0f}, {40.0f, 270.0f});
        flow.buttonShare = &AddPictureButton(scene, bottomUi.gameObject(), "ButtonShare",
                                             "button_share", {1.0f, 0.0f}, {-40.0f, 270.0f});

        // The six item buttons: a cream disc showing the item's picture through a round window.
        struct Item {
            // Also the prefix of the object names, and compared with "Earrings" below to choose
            // the icon's size.
            const char* name;
            void (WearTheVerisse::*change)();
            // Points to the controller's field that receives this button's icon.
            engine::ui::Image* WearTheVerisse::*icon;
            glm::vec2 focus;  // the part of the 1080 x 1920 frame the icon shows
            // The share of the frame's width that fills the window. Zero means the picture is not
            // a full frame; the icon then gets a fixed size and focus is ignored.
            float zoom;
        };
        const Item items[] = {
            {"Skin",
             &WearTheVerisse::ChangeSkin,
             &WearTheVerisse::imageSkinButton,
             {540.0f, 1150.0f},
             0.75f},
            {"Dress",
             &WearTheVerisse::ChangeDress,
             &WearTheVerisse::imageDressButton,
             {540.0f, 1560.0f},
             0.8f},
            {"Crown",
             &WearTheVerisse::ChangeCrown,
             &WearTheVerisse::imageCrownButton,
             {540.0f, 380.0f},
             0.45f},
            {"Necklace",
             &WearTheVerisse::ChangeNecklace,
             &WearTheVerisse::imageNecklaceButton,
             {540.0f, 1190.0f},
             0.42f},
            {"Earrings",
             &WearTheVerisse::ChangeEarrings,
             &WearTheVerisse::imageEarringButton,
             {60.0f, 100.0f},
             0.0f},
            {"Background",
             &WearTheVerisse::ChangeBackground,
             &WearTheVerisse::imageBackgroundButton,
             {0.0f, 0.0f},
             0.0f},
        };
        // The number of items appears here and in the divisor of the anchor below; adding an item
        // means changing both.
        for (int i = 0; i < 6; ++i) {
            const Item& item = items[i];
            engine::ui::Button& button = AddPictureButton(
                scene, strip.gameObject(), std::string("Button") + item.name, "button_item",
                {(static_cast<float>(i) + 0.5f) / 6.0f, 0.5f}, {0.0f, 0.0f}, 160.0f);
            // The member pointer is copied into the handler because items is a local array, gone
            // by the time a button is tapped. The flow is captured by reference and must outlive
            // the button's clicks.
            button.onClick.push_back([&flow, change = item.change] { (flow.*change)(); });
            // The window inside the disc's ring that the item's picture shows through.
            auto& window =
                AddElement(scene, button.gameObject(), std::string(item.name) + "Window");
            window.sizeDelta = {120.0f, 120.0f};
            // The icon is usually larger than the window, and the mask cuts off what sticks out.
            window.gameObject().AddComponent<engine::ui::Mask>();
            auto& iconRect =
                AddElement(scene, window.gameObject(), std::string(item.name) + "Icon");
            if (item.zoom > 0.0f) {
                // The whole frame, scaled so the item fills the disc.
                const float scale = 120.0f / (1080.0f * item.zoom);
                iconRect.sizeDelta = glm::vec2(1080.0f, 1920.0f) * scale;
                // Shifts the frame so that the focus lands in the window's middle; y is negated
                // because the artwork counts downwards. The crown at y 380 with scale 0.247 gives
                // (960 - 380) * -0.247, about 143 units down.
                iconRect.anchoredPosition =
                    (glm::vec2(540.0f, 960.0f) - item.focus) * glm::vec2(1.0f, -1.0f) * scale;
            } else {
                // 66 x 110 keeps the proportions of the 96 x 160 earrings on the figure. The
                // comparison builds a std::string so that it compares the text and not two
                // pointers.
                iconRect.sizeDelta = item.name == std::string("Earrings") ? glm::vec2(66.0f, 110.0f)
                                                                          : glm::vec2(120.0f);
            }
            auto& icon = iconRect.gameObject().AddComponent<engine::ui::Image>();
            icon.raycastTarget = false;
            flow.*item.icon = &icon;
        }
        AddFlashToastAndCurtain(scene, *canvases.overlay, flow);
    });
}

}  // namespace pelko
