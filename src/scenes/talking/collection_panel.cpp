/*
 * Builds the "more apps" panel, a header above a masked scrolling list, and leaves it switched
 * off. The list starts without cells: the controller receives the content object and the MakeCell
 * function, so cells can be made later, when there are apps to show. MakeCell builds one blank
 * cell and stores pointers to its parts in the cell component, which can then fill them in.
 */
#include "collection/collection_list.h"
#include "collection/talking_collection_cell.h"
#include "collection/talking_collection_controler.h"
#include "core/data_manager.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "scenes/talking/talking_ui.h"
#include "scenes/talking/ui_build.h"
#include "talking/talking_ui_controller.h"
#include "ui/move_ui_element.h"

namespace pelko {

using talking_ui::Caption;
using talking_ui::Place;

namespace {

// The list below is 1680 high, which is the panel's 1920 less this header; change them together.
constexpr float kHeaderHeight = 240.0f;

// Fills the parent except for a margin on every side. With stretched anchors sizeDelta is added to
// the parent's size, so a margin of 14 needs -28: 14 from each of two opposite sides.
engine::ui::RectTransform& Stretched(engine::Scene& scene, const std::string& name,
                                     engine::GameObject& parent, float margin) {
    auto& rect = scene.CreateObject(name, &parent).AddComponent<engine::ui::RectTransform>();
    rect.Stretch();
    rect.sizeDelta = {-2.0f * margin, -2.0f * margin};
    return rect;
}

// The cell template: frame, background, icon, name, the store and video buttons and the new
// badge, with the featured card kept aside for featured apps.
TalkingCollectionCell* MakeCell(engine::GameObject& parent) {
    // Returns a pointer to a component owned by the new object under `parent`. Name and icon are
    // still blank, and the cell's own rect has no size set here.
    engine::Scene& scene = parent.scene();
    const auto batch = scene.engine().DeferAwake();  // the cell sizes itself once filled in
    auto& cellObject = scene.CreateObject("CollectionCell", &parent);
    cellObject.AddComponent<engine::ui::RectTransform>();
    auto& cell = cellObject.AddComponent<TalkingCollectionCell>();

    auto& frame = Stretched(scene, "Frame", cellObject, 14.0f);
    cell.frame = &frame.gameObject().AddComponent<engine::ui::Image>();
    cell.frame->raycastTarget = false;
    // A child of the frame, so the margins add up: 14 + 12 puts it 26 units inside the cell's edge
    // and leaves a 12-unit border of frame showing.
    auto& background = Stretched(scene, "Background", frame.gameObject(), 12.0f);
    cell.background = &background.gameObject().AddComponent<engine::ui::Image>();
    cell.background->raycastTarget = false;
    auto& featured = scene.CreateObject("Featured", &cellObject);
    featured.AddComponent<engine::ui::RectTransform>();
    cell.featured =
        &talking_ui::PictureImage(featured, "Selector/featured_frame.png", {960.0f, 320.0f});
    featured.SetActive(false);  // only lends its picture to the frame

    auto& icon = Place(scene, "Icon", cellObject, {0.0f, 0.5f}, {230.0f, 230.0f}, {60.0f, 0.0f});
    cell.icon = &icon.gameObject().AddComponent<engine::ui::Image>();
    cell.icon->color = {0.93f, 0.93f, 0.95f, 1.0f};
    // Frame, background and icon are not touch targets, so they do not take touches meant for the
    // buttons or a drag of the list.
    cell.icon->raycastTarget = false;

    // Room for a name of two lines above the buttons, clear of the badge.
    auto& name = Place(scene, "Name", cellObject, {0.0f, 1.0f}, {540.0f, 136.0f}, {320.0f, -34.0f});
    cell.nameCell = &Caption(name.gameObject(), "", 52.0f);
    cell.nameCell->alignment = engine::TextAlignment::Left;

    // The fixed captions are picked from their English and Spanish texts once, as the cell is
    // made; a cell that already exists keeps its words if the language changes.
    DataManager& data = DataManager::Manager();
    auto& store =
        Place(scene, "Store", cellObject, {0.0f, 0.0f}, {300.0f, 104.0f}, {320.0f, 44.0f});
    store.gameObject().AddComponent<engine::ui::Image>().color = {0.97f, 0.65f, 0.26f, 1.0f};
    cell.talkingButton = &store.gameObject().AddComponent<engine::ui::Button>();
    auto& storeCaption = Stretched(scene, "Caption", store.gameObject(), 0.0f);
    cell.talkingButtonText =
        &Caption(storeCaption.gameObject(), data.TextLanguages({"Free", "Gratis"}), 54.0f,
                 {1.0f, 1.0f, 1.0f, 1.0f});

    auto& video =
        Place(scene, "Video", cellObject, {0.0f, 0.0f}, {120.0f, 120.0f}, {660.0f, 36.0f});
    talking_ui::PictureImage(video.gameObject(), "Selector/video_button.png");
    cell.youtubeButton = &video.gameObject().AddComponent<engine::ui::Button>();

    auto& badge = Place(scene, "New", cellObject, {1.0f, 1.0f}, {170.0f, 76.0f}, {-44.0f, -40.0f});
    badge.gameObject().AddComponent<engine::ui::Image>().color = {0.94f, 0.44f, 0.42f, 1.0f};
    Caption(badge.gameObject(), data.TextLanguages({"NEW", "NUEVO"}), 44.0f,
            {1.0f, 1.0f, 1.0f, 1.0f});
    // Keeps the whole badge object rather than its image, so picture and word can be switched
    // together.
    cell.newImage = &badge.gameObject();
    return &cell;
}

}  // namespace

// `controller.pelko` must be set before this call, because its value is copied into the panel's
// own control below.
void BuildCollectionPanel(engine::Scene& scene, engine::GameObject& canvas,
                          TalkingUiController& controller) {
    auto* canvasRect = canvas.GetComponent<engine::ui::RectTransform>();
    auto& panelRect = Place(scene, "Collection", canvas, {0.5f, 0.5f}, {1080.0f, 1920.0f}, {});
    auto& panel = panelRect.gameObject();
    panel.AddComponent<engine::ui::Image>().color = {0.92f, 0.96f, 1.0f, 1.0f};
    auto& move = panel.AddComponent<MoveUIelement>();
    move.puntoFinal = {0.0f, 0.0f};
    move.tiempoDeTransicion = 0.5f;
    move.initEvent = Evento::SCREEN_COLLECTION;

    auto& header = scene.CreateObject("Cabecera", &panel).AddComponent<engine::ui::RectTransform>();
    // Anchored along the whole top edge with the pivot on top: a width delta of 0 means the
    // panel's full width, and the height extends downward.
    header.anchorMin = {0.0f, 1.0f};
    header.anchorMax = {1.0f, 1.0f};
    header.pivot = {0.5f, 1.0f};
    header.sizeDelta = {0.0f, kHeaderHeight};
    header.gameObject().AddComponent<engine::ui::Image>().color = {0.36f, 0.66f, 0.91f, 1.0f};
    auto& title =
        Place(scene, "Title", header.gameObject(), {0.0f, 0.5f}, {800.0f, 140.0f}, {50.0f, 0.0f});
    Caption(title.gameObject(),
            DataManager::Manager().TextLanguages({"More apps for you", "Más apps para ti"}), 70.0f,
            {1.0f, 1.0f, 1.0f, 1.0f})
        .alignment = engine::TextAlignment::Left;
    auto& exit = Place(scene, "ExitCollection", header.gameObject(), {1.0f, 0.5f}, {160.0f, 160.0f},
                       {-40.0f, 0.0f});
    talking_ui::PictureImage(exit.gameObject(), "Selector/close_button.png");
    auto& exitButton = exit.gameObject().AddComponent<engine::ui::Button>();

    auto& list = Place(scene, "CollectionList", panel, {0.5f, 0.0f}, {1080.0f, 1680.0f}, {});
    // Fully transparent, so the panel's colour shows through, while the list still has an image
    // over its whole area.
    list.gameObject().AddComponent<engine::ui::Image>().color = {1.0f, 1.0f, 1.0f, 0.0f};
    list.gameObject().AddComponent<engine::ui::Mask>();
    auto& content = scene.CreateObject("VerticalLayout", &list.gameObject())
                        .AddComponent<engine::ui::RectTransform>();
    // The content hangs from the list's top edge. It starts with no height and, with its pivot on
    // top, grows downward when it is given one, so the first cell stays at the top.
    content.anchorMin = {0.0f, 1.0f};
    content.anchorMax = {1.0f, 1.0f};
    content.pivot = {0.5f, 1.0f};
    content.sizeDelta = {0.0f, 0.0f};
    list.gameObject().AddComponent<CollectionScroll>().content = &content;

    auto& panelControl = panel.AddComponent<TalkingCollectionControler>();
    panelControl.canvas = canvasRect;
    panelControl.cabecera = &header;
    panelControl.collectionList = &list;
    panelControl.exitButton = &exitButton;
    panelControl.pelko = controller.pelko;
    // Switched off last, once every part is in place.
    panel.SetActive(false);

    controller.collection = &panel;
    controller.verticalLayout = &content.gameObject();
    // Passes the function, not a cell; the controller can call it once for each cell it needs.
    controller.CollectionCell = &MakeCell;
}

}  // namespace pelko
