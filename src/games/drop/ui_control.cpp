/*
 * Answers the game's events by sliding panels, switching the background and starting or stopping
 * the countdown. A round goes from StartMenuHandler through StartCountDown to Dead, and from the
 * game-over panel StartCountDown can begin the next one. Panels move through their own
 * MoveUIelement, whose Move takes no direction, so the handlers must call it in the right state.
 * Apart from this, InitGameSpace measures the strip kept free at the bottom and fits the panels
 * above it.
 */
#include "games/drop/ui_control.h"

#include <string>

#include "ads/ads_loader.h"
#include "core/data_manager.h"
#include "core/event_manager.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "games/drop/best_score.h"
#include "games/drop/count_down.h"
#include "games/drop/final_score.h"
#include "games/drop/panel_wiring.h"
#include "games/drop/score_drop.h"
#include "games/drop/start_menu.h"
#include "platform/device.h"
#include "platform/services.h"
#include "ui/move_ui_element.h"
#include "ui/progressive_visibility.h"
#include "ui/talking_utils.h"

namespace pelko {
namespace {

// Null both for a missing panel and for one without a MoveUIelement, which lets Slide and OnScreen
// work on panels that are not set.
MoveUIelement* MoveOf(engine::Component* panel) {
    return panel != nullptr ? panel->gameObject().GetComponent<MoveUIelement>() : nullptr;
}

void Slide(engine::Component* panel) {
    if (MoveUIelement* move = MoveOf(panel)) {
        move->Move();
    }
}

void Show(engine::Component* panel, bool shown) {
    if (panel != nullptr) {
        panel->gameObject().SetActive(shown);
    }
}

// On screen: resting at the end its slide in leads to.
bool OnScreen(engine::Component* panel) {
    const MoveUIelement* move = MoveOf(panel);
    const auto* rect =
        panel != nullptr ? panel->gameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
    // An exact match with the end point, so a panel still on its way does not count as on screen.
    return move != nullptr && rect != nullptr && rect->anchoredPosition == move->puntoFinal;
}

}  // namespace

UIcontrol::UIcontrol() {
    Handles<&UIcontrol::StartMenuHandler>("StartMenu");
    Handles<&UIcontrol::InitGame>("InitGame");
    Handles<&UIcontrol::StartCountDown>("StartCountDown");
    Handles<&UIcontrol::Dead>("Dead");
}

void UIcontrol::Awake() {
    // Looked up once and kept, as the bar is moved both at the start of play and at its end.
    scoreDropMoveUi = MoveOf(scoreDrop);
    if (imagenTransicion != nullptr) {
        imagenTransicion->SetActive(true);
    }
    EventManager& bus = EventManager::Manager();
    bus.Listen(this, Evento::START_MENU);
    bus.Listen(this, Evento::INITGAME);
    // No DebugText handler here: the event reaches this listener and does nothing.
    bus.Listen(this, Evento::DEBUGTEXT);
    bus.Listen(this, Evento::START_COUNTDOWN);
    bus.Listen(this, Evento::DEAD);
}

void UIcontrol::Start() {
    // A canvas that is already assigned is kept; otherwise the one found among the parents is
    // used.
    if (canvas == nullptr) {
        canvas = gameObject().GetComponentInParent<engine::ui::Canvas>();
    }
    if (canvas != nullptr) {
        // The banner and system heights are converted from pixels to canvas units, so they must be
        // worked out again when the screen changes size.
        canvas->OnScreenResized(handle(), [this] { InitGameSpace(); });
    }
}

void UIcontrol::StartMenuHandler() {
    // Made active before the slide, and the best score is refreshed before the menu comes into
    // view.
    Show(startMenu, true);
    if (countDown != nullptr) {
        countDown->gameObject().SetActive(false);
    }
    if (startMenu != nullptr) {
        startMenu->Restart();
    }
    Slide(startMenu);
    if (uiBackground != nullptr) {
        uiBackground->gameObject().SetActive(true);
        uiBackground->Show();
    }
}

void UIcontrol::StartCountDown() {
    // Play can begin from two panels: after a game the final score is resting on screen and has to
    // leave, otherwise it is the start menu.
    if (OnScreen(finalScore)) {
        Slide(finalScore);
    } else {
        Slide(startMenu);
    }
    if (countDown != nullptr) {
        countDown->StartCountDown();
    }
    Show(scoreDrop, true);
    if (scoreDrop != nullptr) {
        // Clears the last game's points and lives before the bar slides in.
        scoreDrop->Restart();
    }
    if (scoreDropMoveUi != nullptr) {
        scoreDropMoveUi->Move();
    }
    if (uiBackground != nullptr) {
        uiBackground->Hide();
    }
}

void UIcontrol::InitGame() {
    InitGameSpace();
    if (countDown != nullptr) {
        // Going back to the start menu may happen during the countdown, which must then not run
        // on.
        countDown->StopCountDown();
    }
}

void UIcontrol::InitGameSpace() {
    if (adsSpace == nullptr || canvas == nullptr) {
        return;
    }
    // Worked out afresh each time, so a return to the start menu never adds to it.
    const TalkingUtils& utils = TalkingUtils::Manager();
    float height = 0.0f;
    if (DataManager::Manager().ShowBanner()) {
        height = utils.DistanceFromPixelsToUi(
            *canvas, static_cast<float>(AdsLoader::Get().GetBannerHeightInPixels()));
    }
    const int systemHeight = platform::DeviceInfo().displaySystemHeight();
    const int screenHeight = input().screenHeight();
    // The part of the display outside the app's own screen: a system height of 2400 over a screen
    // height of 2300 adds 100 pixels, converted to canvas units.
    if (systemHeight > screenHeight) {
        height +=
            utils.DistanceFromPixelsToUi(*canvas, static_cast<float>(systemHeight - screenHeight));
    }
    adsSpace->sizeDelta.y = height;
    // Must follow the new height, which it reads back from adsSpace.
    KeepPanelsAboveAdsSpace();
}

void UIcontrol::KeepPanelsAboveAdsSpace() {
    if (panelsArea == nullptr || adsSpace == nullptr) {
        return;
    }
    // Stretched over the canvas, its bottom edge raised to the top of the ad space.
    const float bottom = adsSpace->sizeDelta.y;
    panelsArea->anchorMin = {0.0f, 0.0f};
    panelsArea->anchorMax = {1.0f, 1.0f};
    panelsArea->pivot = {0.5f, 0.5f};
    // With the anchors at the canvas corners, sizeDelta is the difference from the canvas size.
    // For bottom = 100 on a canvas 1000 high the area is 900 high, and moving its centre up by 50
    // makes it reach from 100 to the top.
    panelsArea->sizeDelta = {0.0f, -bottom};
    panelsArea->anchoredPosition = {0.0f, bottom / 2.0f};
}

void UIcontrol::Dead(std::int32_t score) {
    if (scoreDropMoveUi != nullptr) {
        scoreDropMoveUi->Move();
    }
    if (uiBackground != nullptr) {
        uiBackground->gameObject().SetActive(true);
        uiBackground->Show();
    }
    Show(finalScore, true);
    Slide(finalScore);
    if (finalScore == nullptr) {
        // Without a panel to show it, a new best score is still stored.
        drop::StoreIfBestScore(score);
        return;
    }
    drop::SetText(finalScore->puntos, std::to_string(score));
    // One call both stores the score and tells whether it is a new best, so it also picks the
    // message.
    if (drop::StoreIfBestScore(score)) {
        finalScore->ShowAmazing();
    } else {
        finalScore->ShowGreatJob();
    }
}

}  // namespace pelko
