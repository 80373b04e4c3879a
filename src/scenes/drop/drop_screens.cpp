/*
 * Builds the catching game's whole interface on one canvas and hands back pointers to the parts
 * other code needs. BuildDropScreens makes the canvas, the banner's room and a stretched panel
 * area, then calls one builder per screen and gives the results to UIcontrol. The builders share
 * small helpers for pictures, labels, buttons and cards, and each wires its controls into its
 * screen component and returns with the screen inactive. Creation order matters, since what is
 * made later among siblings lies on top. Missing artwork is logged and leaves a gap in the
 * picture, while the objects and pointers are still made.
 */
#include "scenes/drop/drop_screens.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_system.h"
#include "games/drop/count_down.h"
#include "games/drop/drop_checks.h"
#include "games/drop/final_score.h"
#include "games/drop/score_drop.h"
#include "games/drop/start_menu.h"
#include "games/drop/ui_control.h"
#include "platform/device.h"
#include "platform/services.h"
#include "ui/move_ui_element.h"
#include "ui/progressive_visibility.h"

namespace pelko {
namespace {

using engine::ui::AddElement;
using engine::ui::Sprite;

constexpr engine::Color kInk{0.27f, 0.22f, 0.37f, 1.0f};
constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// The ink colour at 55 percent opacity, so what lies under a shadow shows through.
constexpr engine::Color kShadow{0.27f, 0.22f, 0.37f, 0.55f};
constexpr engine::Color kCoral{0.94f, 0.44f, 0.42f, 1.0f};
// Serves as both the card's rectangle and its picture's pixel size, so the picture is not
// stretched; the offsets of the cards' contents are laid out by hand against it.
constexpr glm::vec2 kPanelSize{940.0f, 1180.0f};
// Panels rest this far below the screen's centre when away, whatever the screen's height.
constexpr float kBelowScreen = -2600.0f;

// Returns null after logging when the sheet can't be had. Callers pass that null on to FromSheet
// instead of stopping, so one lost sheet costs pictures, not screens.
std::shared_ptr<const engine::ui::SpriteSheet> Sheet(const char* name) {
    auto sheet = engine::ui::SpriteSheet::Shared(platform::DeviceInfo().streamingDataPath(), name);
    if (sheet == nullptr) {
        engine::log::Warning(std::string("Drop: the sheet ") + name + " is missing");
    }
    return sheet;
}

// Gives an empty optional for a null sheet, so callers need one check for both a lost sheet and a
// name that isn't in it.
std::optional<Sprite> FromSheet(const std::shared_ptr<const engine::ui::SpriteSheet>& sheet,
                                const char* name) {
    return sheet != nullptr ? sheet->Find(name) : std::nullopt;
}

// For a picture with a file of its own instead of a place in a sheet. The path doubles as the
// sprite's name, and the size is the caller's word, not read from the file.
Sprite WholePicture(const std::string& texture, glm::vec2 pixels) {
    Sprite sprite;
    sprite.name = texture;
    sprite.texture = texture;
    sprite.pixelSize = pixels;
    return sprite;
}

// For decoration: with raycastTarget off, the picture doesn't take touches meant for what lies
// beneath it. An empty sprite still gives an Image, which is why its reference can be stored
// without a check.
engine::ui::Image& Picture(engine::ui::RectTransform& rect, std::optional<Sprite> sprite) {
    auto& image = rect.gameObject().AddComponent<engine::ui::Image>();
    image.sprite = std::move(sprite);
    image.raycastTarget = false;
    return image;
}

// The text starts empty because its words are set elsewhere through the returned Text, which
// callers also use to change the alignment.
engine::ui::Text& Label(engine::GameObject& parent, const std::string& name, glm::vec2 size,
                        glm::vec2 position, float fontSize, engine::Color color) {
    auto& rect = AddElement(parent, name, size, position);
    return engine::ui::AddText(rect.gameObject(), "", fontSize, color);
}

// A headline in white over its own ink shadow, drawn first so it lies underneath.
struct ShadowedLabel {
    // Nothing links the two texts, so whoever sets the words must set them on both or the shadow
    // shows something else.
    engine::ui::Text* text = nullptr;
    engine::ui::Text* shadow = nullptr;
};
// The shadow sits 5 units right and 6 down from the white text. Both share size and font size, so
// their lines break at the same places as long as the words agree.
ShadowedLabel Headline(engine::GameObject& parent, const std::string& name, glm::vec2 size,
                       glm::vec2 position, float fontSize) {
    ShadowedLabel label;
    label.shadow =
        &Label(parent, name + "Shadow", size, position + glm::vec2(5.0f, -6.0f), fontSize, kShadow);
    label.text = &Label(parent, name, size, position, fontSize, kWhite);
    return label;
}

// Unlike Picture, this leaves raycastTarget at its default, since the image is what a finger has
// to hit. Without a sprite the button is still made, so the screens' button pointers are set
// either way.
engine::ui::Button& RoundButton(engine::GameObject& parent, const std::string& name, float size,
                                glm::vec2 position, std::optional<Sprite> sprite) {
    auto& rect = AddElement(parent, name, {size, size}, position);
    auto& image = rect.gameObject().AddComponent<engine::ui::Image>();
    image.sprite = std::move(sprite);
    auto& button = rect.gameObject().AddComponent<engine::ui::Button>();
    button.pressedTint = {0.82f, 0.82f, 0.88f, 1.0f};
    return button;
}

// The game's menu card, sliding up from below the screen to rest a little above the middle,
// hidden while away.
engine::GameObject& MenuCard(engine::GameObject& parent, const std::string& name) {
    // The card is created at its away position. Centred at -2600 and 1180 tall, its top edge is at
    // -2600 + 590 = -2010, well below the bottom of a portrait screen.
    auto& rect = AddElement(parent, name, kPanelSize, {0.0f, kBelowScreen});
    auto& move = rect.gameObject().AddComponent<MoveUIelement>();
    // The place where the slide ends, against the creation position where it begins.
    move.puntoFinal = {0.0f, 40.0f};
    move.disappearOnInit = true;
    move.tiempoDeTransicion = 0.45f;
    Picture(rect, WholePicture("Drop/drop_panel.png", kPanelSize));
    return rect.gameObject();
}

// Its headline, in the card's band.
ShadowedLabel CardHeadline(engine::GameObject& card, const std::string& name, float fontSize) {
    // With its centre at 485 and a height of 150 the headline reaches up to 560, which leaves 30
    // units to the card's top edge at 590.
    return Headline(card, name, {860.0f, 150.0f}, {0.0f, 485.0f}, fontSize);
}

// Fills in the pointers StartMenu works through. The texts stay blank here, and the card comes
// back inactive, so showing it is a separate step.
StartMenu& BuildStartMenu(engine::GameObject& area, engine::GameObject& curtain,
                          const std::shared_ptr<const engine::ui::SpriteSheet>& buttons,
                          const std::shared_ptr<const engine::ui::SpriteSheet>& sprites) {
    engine::GameObject& object = MenuCard(area, "StartMenu");
    auto& menu = object.AddComponent<StartMenu>();
    const ShadowedLabel title = CardHeadline(object, "BestScoreText", 72.0f);
    menu.bestScoreText = title.text;
    menu.bestScoreTextShadow = title.shadow;
    menu.bestScore = &Label(object, "BestScore", {700.0f, 220.0f}, {0.0f, 280.0f}, 190.0f, kCoral);
    menu.pointsText = &Label(object, "PointsText", {700.0f, 70.0f}, {0.0f, 145.0f}, 52.0f, kInk);

    // How to play: a candy to catch, an obstacle to dodge, each beside its line.
    struct HowTo {
        const char* name;
        const char* picture;
        float y;
        // Address of the menu's own pointer, so that the loop below can store the label it makes
        // straight into the right field.
        engine::ui::Text** text;
    };
    for (const HowTo& row : {HowTo{"HowToText1", "candy_1", 0.0f, &menu.howToText1},
                             HowTo{"HowToText2", "obstacle_rock", -190.0f, &menu.howToText2}}) {
        // The picture spans -405 to -255 across and its text -200 to 380, so 55 units stay free
        // between them. Both take the row's y and so share a centre line.
        Picture(AddElement(object, std::string(row.name) + "Picture", {150.0f, 150.0f},
                           {-330.0f, row.y}),
                FromSheet(sprites, row.picture));
        auto& text = Label(object, row.name, {580.0f, 170.0f}, {90.0f, row.y}, 44.0f, kInk);
        // Lines of different length then begin at the same edge beside the pictures.
        text.alignment = engine::TextAlignment::Left;
        *row.text = &text;
    }
    // Exit is 180 units wide against 280 for play, which makes play the easier one to hit. They
    // span -340 to -160 and -30 to 250, so they don't overlap.
    menu.exitButton = &RoundButton(object, "ExitButton", 180.0f, {-250.0f, -385.0f},
                                   FromSheet(buttons, "button_exit"));
    menu.startButton = &RoundButton(object, "StartButton", 280.0f, {110.0f, -370.0f},
                                    FromSheet(buttons, "button_play"));
    // The curtain belongs to the scene and is shared with the final score and UIcontrol; it is
    // passed along here, not made.
    menu.cortinilla = &curtain;
    object.SetActive(false);
    return menu;
}

// The same card and button places as the start menu, within 5 units, so the two cards look alike;
// a change to one layout usually wants the same change here.
FinalScore& BuildFinalScore(engine::GameObject& area, engine::GameObject& curtain,
                            const std::shared_ptr<const engine::ui::SpriteSheet>& buttons,
                            const std::shared_ptr<const engine::ui::SpriteSheet>& sprites) {
    engine::GameObject& object = MenuCard(area, "FinalScore");
    auto& final = object.AddComponent<FinalScore>();
    const ShadowedLabel headline = CardHeadline(object, "GreatJobText", 84.0f);
    final.greatJobText = headline.text;
    final.greatJobTextShadow = headline.shadow;
    final.puntos = &Label(object, "Puntos", {760.0f, 260.0f}, {0.0f, 230.0f}, 230.0f, kCoral);
    final.finalScoreText =
        &Label(object, "FinalScoreText", {780.0f, 170.0f}, {0.0f, 20.0f}, 56.0f, kInk);
    // The three candies of the game in a row, for the cheer.
    const char* candies[] = {"candy_1", "candy_2", "candy_3"};
    // Centres fall at -180, 0 and 180; at 130 wide the candies keep 50 units between them. Object
    // names count from 1, to match the sprite names.
    for (int i = 0; i < 3; ++i) {
        Picture(AddElement(object, std::string("Candy") + std::to_string(i + 1), {130.0f, 130.0f},
                           {-180.0f + 180.0f * static_cast<float>(i), -140.0f}),
                FromSheet(sprites, candies[i]));
    }
    final.exit = &RoundButton(object, "ExitButton", 180.0f, {-250.0f, -380.0f},
                              FromSheet(buttons, "button_exit"));
    final.tryAgain = &RoundButton(object, "TryAgainButton", 280.0f, {110.0f, -365.0f},
                                  FromSheet(buttons, "button_retry"));
    final.cortinilla = &curtain;
    object.SetActive(false);
    return final;
}

// The bar hangs under topUi, a strip of no height on the top edge, so y = 0 is that edge and
// negative values are on screen.
ScoreDrop& BuildScoreBar(engine::GameObject& topUi,
                         const std::shared_ptr<const engine::ui::SpriteSheet>& buttons,
                         const std::shared_ptr<const engine::ui::SpriteSheet>& sprites) {
    constexpr glm::vec2 kBarSize{1040.0f, 180.0f};
    // It rests just under the top edge and waits above it.
    auto& bar = AddElement(topUi, "ScoreDrop", kBarSize, {0.0f, kBarSize.y / 2.0f + 30.0f});
    auto& move = bar.gameObject().AddComponent<MoveUIelement>();
    // Worked through with a height of 180: it waits at y = 120, its lower edge 30 above the
    // screen's top, and rests at -114, its upper edge 24 below it.
    move.puntoFinal = {0.0f, -kBarSize.y / 2.0f - 24.0f};
    move.disappearOnInit = true;
    move.tiempoDeTransicion = 0.4f;
    Picture(bar, WholePicture("Drop/score_bar.png", kBarSize));
    engine::GameObject& object = bar.gameObject();
    auto& score = object.AddComponent<ScoreDrop>();
    score.back = &RoundButton(object, "BackButton", 150.0f, {-420.0f, 4.0f},
                              FromSheet(buttons, "button_back"));
    // Made before the caption itself so that it lies underneath, 3 units right and 4 down.
    score.puntuacionTextoShadow =
        &Label(object, "PointsTextShadow", {220.0f, 60.0f}, {-223.0f, 33.0f}, 40.0f, kShadow);
    score.puntuacionTexto =
        &Label(object, "PointsText", {220.0f, 60.0f}, {-226.0f, 37.0f}, 40.0f, kInk);
    auto& number = Label(object, "Puntuacion", {300.0f, 100.0f}, {-190.0f, -25.0f}, 84.0f, kCoral);
    number.alignment = engine::TextAlignment::Left;
    // Replaces the x of -190 passed to Label. At 300 wide the number now begins at -176 - 150 =
    // -326, 10 units in from the caption's left edge at -336.
    number.gameObject().GetComponent<engine::ui::RectTransform>()->anchoredPosition.x = -176.0f;
    score.puntuacionString = &number;
    // Caption and shadow must share one alignment, or the shadow would drift away from the
    // letters.
    score.puntuacionTexto->alignment = score.puntuacionTextoShadow->alignment =
        engine::TextAlignment::Left;

    // Has to come before the hearts are made, since they start with this sprite. If the sheet
    // lacks it, the field keeps its default.
    if (auto on = FromSheet(sprites, "heart_full")) {
        score.vidaOn = *on;
    }
    if (auto off = FromSheet(sprites, "heart_empty")) {
        score.vidaOff = *off;
    }
    // Addresses of the three fields, so the loop can fill them from left to right as life1, life2,
    // life3.
    engine::ui::Image** lives[] = {&score.life1, &score.life2, &score.life3};
    for (int i = 0; i < 3; ++i) {
        // Centres at 215, 325 and 435: the 110-wide hearts stand edge to edge and end at 490,
        // inside the bar's half width of 520.
        auto& heart = AddElement(object, "Life" + std::to_string(i + 1), {110.0f, 110.0f},
                                 {215.0f + 110.0f * static_cast<float>(i), 0.0f});
        *lives[i] = &Picture(heart, score.vidaOn);
    }
    object.SetActive(false);
    return score;
}

// The image gets no sprite here; CountDown holds the pictures as a list, and the object stays
// inactive until the countdown is wanted.
CountDown& BuildCountDown(engine::GameObject& area) {
    auto& rect = AddElement(area, "CountDown", {520.0f, 520.0f}, {0.0f, 120.0f});
    auto& image = rect.gameObject().AddComponent<engine::ui::Image>();
    image.raycastTarget = false;
    auto& count = rect.gameObject().AddComponent<CountDown>();
    const auto sheet = Sheet("Drop/count");
    // The order of the names becomes the order of the list. A picture that isn't found is skipped,
    // so without count_2 the list is 3, 1, go.
    for (const char* name : {"count_3", "count_2", "count_1", "count_go"}) {
        if (auto sprite = FromSheet(sheet, name)) {
            count.sprites.push_back(*sprite);
        }
    }
    // Reached both when the sheet is missing, after Sheet's own warning, and when it holds none of
    // the four names.
    if (count.sprites.empty()) {
        engine::log::Warning("CountDown has no pictures; play starts as soon as it is asked for");
    }
    rect.gameObject().SetActive(false);
    return count;
}

}  // namespace

// The returned pointers refer to objects created in `scene`, so they must not be used after it is
// gone.
DropScreens BuildDropScreens(engine::Scene& scene, engine::GameObject& curtain) {
    DropScreens screens;
    auto& canvasObject = scene.CreateObject("Canvas");
    auto& canvas = canvasObject.AddComponent<engine::ui::Canvas>();
    // Scales by width alone, so the layouts made for 1080 units across fit any screen and only the
    // height varies.
    canvas.matchWidthOrHeight = 0.0f;
    canvasObject.AddComponent<engine::ui::RectTransform>().Stretch();
    canvasObject.AddComponent<engine::ui::EventSystem>();
    screens.canvas = &canvas;

    // The banner's room along the bottom; UIcontrol sizes it and keeps the panels above it.
    auto& adsSpace = AddElement(canvasObject, "AdsSpace", {0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.0f});
    // Anchored from the left corner to the right with no extra width, it spans the canvas; with
    // the pivot at the bottom, a height given later grows upward.
    adsSpace.anchorMin = {0.0f, 0.0f};
    adsSpace.anchorMax = {1.0f, 0.0f};
    adsSpace.pivot = {0.5f, 0.0f};
    // The panels share this one parent, so changing its rectangle moves them clear of the banner
    // together.
    auto& area = AddElement(canvasObject, "Panels", {0.0f, 0.0f});
    area.Stretch();

    // First child of the area, so the dimming lies under the panels and not over them.
    auto& background = AddElement(area.gameObject(), "UiBackground", {0.0f, 0.0f});
    background.Stretch();
    // Starts fully transparent; the fade component below has 0.45 as its upper limit, so the game
    // stays visible behind a panel.
    engine::ui::AddImage(background.gameObject(), {0.17f, 0.13f, 0.30f, 0.0f});
    auto& fade = background.gameObject().AddComponent<ProgressiveVisibility>();
    fade.maxAlpha = 0.45f;
    fade.velocity = 1.8f;

    auto& topUi =
        AddElement(area.gameObject(), "TopUi", {1080.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 1.0f});
    auto& bottomUi =
        AddElement(area.gameObject(), "BottomUi", {1080.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.0f});
    screens.topUi = &topUi;
    screens.bottomUi = &bottomUi;

    // Loaded once and shared by the three builders that need them. The sprites are taken by value,
    // so the sheets needn't be kept here.
    const auto buttons = Sheet("Drop/buttons");
    const auto sprites = Sheet("Drop/drop");
    auto& control = canvasObject.AddComponent<UIcontrol>();
    control.canvas = &canvas;
    control.adsSpace = &adsSpace;
    control.panelsArea = &area;
    control.uiBackground = &fade;
    control.imagenTransicion = &curtain;
    // The countdown comes before the two cards, so a card would cover it if both were shown.
    control.countDown = &BuildCountDown(area.gameObject());
    control.scoreDrop = &BuildScoreBar(topUi.gameObject(), buttons, sprites);
    control.startMenu = &BuildStartMenu(area.gameObject(), curtain, buttons, sprites);
    control.finalScore = &BuildFinalScore(area.gameObject(), curtain, buttons, sprites);
    screens.control = &control;
    return screens;
}

}  // namespace pelko
