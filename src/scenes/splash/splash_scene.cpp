/*
 * Builds the start screen as a tree of objects and hands the parts to the Splash component that
 * runs it. Small helpers make a rect, a label, a fill or a button; the panel helpers combine them
 * and return pointers to the pieces. Splash is created early, but its fields are filled at the
 * end, once the panels they point into exist. The age gate and the loading window report back
 * through listeners that call Splash. Two local components go on working after the build: one
 * scales a group to the canvas, the other recentres a lone accept button.
 */
#include "scenes/splash/splash_scene.h"

#include <algorithm>
#include <string>

#include "core/analytics_initializer.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "scenes/splash/age_gate_panel.h"
#include "startup/age_gate/ui_age_gate.h"
#include "startup/loading_window.h"
#include "startup/splash.h"
#include "ui/move_ui_element.h"
#include "ui/popup_art.h"
#include "ui/progressive_visibility.h"

namespace pelko {
namespace {

using engine::Color;
using engine::GameObject;
using engine::ui::RectTransform;

constexpr Color kSky{0.62f, 0.82f, 0.99f, 1.0f};
constexpr Color kTitle{0.16f, 0.27f, 0.55f, 1.0f};
constexpr Color kCaption{0.22f, 0.33f, 0.58f, 1.0f};
constexpr Color kNotice{0.22f, 0.30f, 0.50f, 0.85f};
constexpr Color kTrack{1.0f, 1.0f, 1.0f, 0.75f};
constexpr Color kBar{1.0f, 0.66f, 0.25f, 1.0f};
constexpr Color kDim{0.05f, 0.08f, 0.18f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
using popup_art::kInk;

// The bar's width sets how long a start takes: it runs at 200 units a second.
constexpr float kBarWidth = 280.0f;
// Pop-ups wait this far below the screen, out of sight on any screen shape.
constexpr glm::vec2 kPanelHidden{0.0f, -3200.0f};

// Shrinks an element that was laid out for a portrait phone until it fits a smaller or wider
// screen, keeping a margin.
class FitToScreen : public engine::Component {
  public:
    engine::ui::Canvas* canvas = nullptr;
    // The element's size as laid out, in canvas units. Fit divides by both parts, so neither may
    // be zero.
    glm::vec2 designSize{1000.0f};

  protected:
    // The builder assigns the canvas and the design size after AddComponent, so the first fit
    // waits for Start; later ones follow the canvas's resizes.
    void Start() override {
        Fit();
        if (canvas != nullptr) {
            canvas->OnScreenResized(handle(), [this] { Fit(); });
        }
    }

  private:
    void Fit() {
        if (canvas == nullptr) {
            return;
        }
        const glm::vec2 screen = canvas->rect().size();
        // The tighter direction decides, and the 1.0 stops a large screen from enlarging the
        // element. A 1000 x 1300 group on a 1080 x 1920 canvas gives 1.02 and 1.39, so it stays at
        // 1; on a 1920 x 1080 canvas the height gives 1080 * 0.94 / 1300 = 0.78.
        const float scale =
            std::min({1.0f, screen.x * 0.94f / designSize.x, screen.y * 0.94f / designSize.y});
        transform().localScale = glm::vec3(scale, scale, 1.0f);
    }
};

// Keeps the accept button in the middle of its row when the cancel button is hidden.
class ButtonRow : public engine::Component {
  public:
    RectTransform* accept = nullptr;
    GameObject* cancel = nullptr;
    // The accept button's x while both buttons show; it must match the place the button was built
    // at.
    float pairedX = 0.0f;

  protected:
    // Looks at the cancel button every frame, so code that hides or shows it need not tell the
    // row. Only x is written; the row's height stays as built.
    void LateUpdate() override {
        if (accept != nullptr && cancel != nullptr) {
            accept->anchoredPosition.x = cancel->activeSelf() ? pairedX : 0.0f;
        }
    }
};

// Sets only size and position. Anchors and pivot keep the RectTransform's defaults, so a caller
// that wants another anchor sets it on the returned rect, as the notice line does.
RectTransform& Element(engine::Scene& scene, const std::string& name, GameObject& parent,
                       glm::vec2 size, glm::vec2 position) {
    auto& rect = scene.CreateObject(name, &parent).AddComponent<RectTransform>();
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    return rect;
}

// The text may be left out, as it is for the labels whose pointers go to Splash or the loading
// window.
engine::ui::Text& Label(GameObject& object, float size, Color color, std::string text = {}) {
    auto& label = object.AddComponent<engine::ui::Text>();
    label.text = std::move(text);
    label.fontSize = size;
    label.color = color;
    return label;
}

engine::ui::Image& Fill(GameObject& object, Color color, bool catchesTouches = true) {
    auto& image = object.AddComponent<engine::ui::Image>();
    image.color = color;
    image.raycastTarget = catchesTouches;
    return image;
}

// One picture serves both the large portrait and the small badges; the rect that holds it sets the
// size shown.
engine::ui::Sprite PelkoSprite() {
    engine::ui::Sprite sprite;
    sprite.name = "pelko";
    sprite.texture = "Splash/pelko.png";
    sprite.pixelSize = {512.0f, 512.0f};
    return sprite;
}

// Borrowed pointers into one button's objects, which belong to the scene.
struct PanelButton {
    engine::ui::Button* button;
    engine::ui::Text* text;
    RectTransform* rect;
};

// The pill's height and the label's offset both follow from the one width, so change kWidth rather
// than either result. The label is 50 units narrower than the pill. No click handler is set here.
PanelButton AddButton(engine::Scene& scene, GameObject& panel, const char* name,
                      const popup_art::Picture& pill, glm::vec2 position) {
    constexpr float kWidth = 360.0f;
    auto& rect = Element(scene, name, panel, popup_art::PillSize(kWidth), position);
    popup_art::Show(rect.gameObject(), pill);
    auto& button = rect.gameObject().AddComponent<engine::ui::Button>();
    auto& labelRect = Element(scene, "Label", rect.gameObject(), {310.0f, 100.0f},
                              popup_art::PillLabelOffset(kWidth));
    auto& text = Label(labelRect.gameObject(), 50.0f, kInk);
    return {&button, &text, &rect};
}

// Parks the panel below the screen and gives it the mover that brings it to the centre. The panel
// must already have a RectTransform, since the pointer is used unchecked; `size` is its laid-out
// size, which FitToScreen scales from.
MoveUIelement& SlidingPanel(GameObject& panel, engine::ui::Canvas& canvas, glm::vec2 size) {
    auto& rect = *panel.GetComponent<RectTransform>();
    rect.anchoredPosition = kPanelHidden;
    auto& move = panel.AddComponent<MoveUIelement>();
    move.puntoFinal = {0.0f, 0.0f};
    move.tiempoDeTransicion = 0.45f;
    auto& fit = panel.AddComponent<FitToScreen>();
    fit.canvas = &canvas;
    fit.designSize = size;
    return move;
}

// A card with Pelko in its sky band and a message above a row of two buttons.
struct QuestionPanel {
    MoveUIelement* move;
    engine::ui::Text* message;
    PanelButton accept;
    PanelButton cancel;
};

QuestionPanel AddQuestionPanel(engine::Scene& scene, GameObject& parent, engine::ui::Canvas& canvas,
                               const char* name) {
    constexpr glm::vec2 kSize = popup_art::kCard.pixels;
    auto& panel = Element(scene, name, parent, kSize, {0.0f, 0.0f});
    popup_art::Show(panel.gameObject(), popup_art::kCard);
    // Heights count from the card's centre, so the top edge is at half its height and the band's
    // middle lies half a band lower. A card 1000 high with a band of 200 would give 500 - 100 =
    // 400.
    constexpr float kBandMiddle = kSize.y * 0.5f - popup_art::kCardBand * 0.5f;
    auto& badge =
        Element(scene, "Badge", panel.gameObject(), {140.0f, 140.0f}, {0.0f, kBandMiddle + 4.0f});
    auto& badgeImage = Fill(badge.gameObject(), kWhite, false);
    badgeImage.sprite = PelkoSprite();
    auto& messageRect =
        Element(scene, "Message", panel.gameObject(), {760.0f, 360.0f}, {0.0f, 20.0f});
    auto& message = Label(messageRect.gameObject(), 48.0f, kInk);
    // Cancel on the left, the way forward on the right.
    constexpr float kPairedX = 195.0f;
    // Centres at -195 and 195 are 390 apart; with pills 360 wide that leaves a gap of 30 between
    // them.
    const PanelButton cancel =
        AddButton(scene, panel.gameObject(), "Cancel", popup_art::kBluePill, {-kPairedX, -300.0f});
    const PanelButton accept =
        AddButton(scene, panel.gameObject(), "Accept", popup_art::kGreenPill, {kPairedX, -300.0f});
    auto& row = panel.gameObject().AddComponent<ButtonRow>();
    row.accept = accept.rect;
    row.cancel = &cancel.rect->gameObject();
    row.pairedX = kPairedX;
    // The card was created at the centre; this moves it to its hidden place before the scene shows
    // it.
    auto& move = SlidingPanel(panel.gameObject(), canvas, kSize);
    return {&move, &message, accept, cancel};
}

void BuildSplash(engine::Scene& scene) {
    scene.CreateObject("Analytics").AddComponent<AnalyticsInitializer>();
    auto& root = scene.CreateObject("Canvas");
    auto& canvas = root.AddComponent<engine::ui::Canvas>();
    root.AddComponent<engine::ui::EventSystem>();
    auto& sky = scene.CreateObject("Background", &root);
    sky.AddComponent<RectTransform>().Stretch();
    Fill(sky, kSky, false);

    // The controller comes before the loading window, so the texts it reads at its start are
    // in place when the window sets its caption.
    auto& splash = scene.CreateObject("Splash").AddComponent<Splash>();

    // Pelko, the name, the bar: one group, shrunk to fit a landscape window.
    constexpr glm::vec2 kContent{1000.0f, 1300.0f};
    auto& content = Element(scene, "Content", root, kContent, {0.0f, 40.0f});
    // The fit sits on the group, not on its parts, so picture, title and bar shrink together and
    // keep their distances.
    auto& fit = content.gameObject().AddComponent<FitToScreen>();
    fit.canvas = &canvas;
    fit.designSize = kContent;
    auto& picture = Element(scene, "Pelko", content.gameObject(), {600.0f, 600.0f}, {0.0f, 300.0f});
    Fill(picture.gameObject(), kWhite, false).sprite = PelkoSprite();
    auto& title = Element(scene, "Title", content.gameObject(), {980.0f, 150.0f}, {0.0f, -80.0f});
    Label(title.gameObject(), 104.0f, kTitle, "Pelko Playroom");

    auto& track =
        Element(scene, "Track", content.gameObject(), {kBarWidth, 40.0f}, {0.0f, -250.0f});
    Fill(track.gameObject(), kTrack, false);
    // The mask clips the bar, its child, to the track's rectangle. The bar is as wide as the
    // track, so shifting it sideways shows just the part that still overlaps.
    track.gameObject().AddComponent<engine::ui::Mask>();
    auto& bar = Element(scene, "Bar", track.gameObject(), {kBarWidth, 40.0f}, {0.0f, 0.0f});
    Fill(bar.gameObject(), kBar, false);
    auto& caption =
        Element(scene, "Caption", content.gameObject(), {900.0f, 90.0f}, {0.0f, -340.0f});
    auto& captionText = Label(caption.gameObject(), 48.0f, kCaption);
    auto& loading = content.gameObject().AddComponent<LoadingWindow>();
    loading.texto = &captionText;
    loading.barra = &bar;

    auto& notice = Element(scene, "Notice", root, {1000.0f, 80.0f}, {0.0f, 70.0f});
    // Anchored to the middle of the bottom edge and kept outside the scaled group, so the notice
    // stays 70 units above that edge whatever the screen's height.
    notice.anchorMin = notice.anchorMax = {0.5f, 0.0f};
    auto& noticeText = Label(notice.gameObject(), 30.0f, kNotice);

    // The dimmed background behind every pop-up; a tap on it is the shared panel's
    // background button.
    auto& dim = scene.CreateObject("DimmedBackground", &root);
    dim.AddComponent<RectTransform>().Stretch();
    // Starts fully transparent; the fade component below holds the strongest dimming, 0.6.
    Fill(dim, kDim, false).color.a = 0.0f;
    auto& fade = dim.AddComponent<ProgressiveVisibility>();
    fade.maxAlpha = 0.6f;
    fade.velocity = 2.4f;
    auto& backgroundButton = dim.AddComponent<engine::ui::Button>();
    // A white pressed tint, so a tap does not make the whole background flash.
    backgroundButton.pressedTint = {1.0f, 1.0f, 1.0f, 1.0f};

    auto& gate = splash::BuildAgeGatePanel(root);
    GameObject& gatePanel = gate.gameObject();
    // The gate's builder does not place it off screen, so it gets the same parking, slide and fit
    // as the cards, with its own design size.
    auto& gateMove = SlidingPanel(gatePanel, canvas, {900.0f, 1400.0f});
    // The captured reference names the Splash component itself, not a local of this function, so
    // it outlives the build; the component must exist whenever the gate raises the event.
    gate.ageEvent.AddListener([&splash](bool adult) { splash.CheckForAnaliticsPopUp(adult); });

    const QuestionPanel consent = AddQuestionPanel(scene, root, canvas, "Consent");
    const QuestionPanel shared = AddQuestionPanel(scene, root, canvas, "VersionAndNoConnection");

    loading.ChangeToMainScene.AddListener([&splash](bool ok) { splash.ChangeToMainScene(ok); });
    // The two cards have the same shape, so their pointers are easy to swap: the shared card fills
    // the plain fields, the consent card those with Analytics in their names.
    splash.backgroundPopUp = &fade;
    splash.popUpVersionAndNoConnection = shared.move;
    splash.popUpAnalytics = consent.move;
    splash.popUpAgeGate = &gateMove;
    splash.acceptButton = shared.accept.button;
    splash.cancelButton = shared.cancel.button;
    splash.backgroundButton = &backgroundButton;
    splash.popUpText = shared.message;
    splash.buttonAcceptText = shared.accept.text;
    splash.buttonCancelText = shared.cancel.text;
    splash.acceptButtonAnalytics = consent.accept.button;
    splash.cancelButtonAnalytics = consent.cancel.button;
    splash.popUpTextAnalytics = consent.message;
    splash.buttonAcceptTextAnalytics = consent.accept.text;
    splash.buttonCancelTextAnalytics = consent.cancel.text;
    // The gate's builder returns just the gate, so its texts are found by object name. Renaming
    // "Question", "Accept" or "Label" there leaves the matching field here unset, without an
    // error.
    if (GameObject* question = gatePanel.FindChild("Question")) {
        splash.ageGateQuestion = question->GetComponent<engine::ui::Text>();
    }
    if (GameObject* acceptLabel = gatePanel.FindChild("Accept/Label")) {
        splash.ageGateTextButton = acceptLabel->GetComponent<engine::ui::Text>();
    }
    splash.legalText = &noticeText;
    splash.loadingWindow = &loading;
}

}  // namespace

// Hands over the builder function itself; no object is created by this call.
void RegisterSplashScene(engine::SceneManager& scenes) {
    scenes.Register(kSplashScene, BuildSplash);
}

}  // namespace pelko
