/*
 * Fills in the start menu's texts and turns its two buttons into events. PlayGame and ExitGame
 * announce the choice on the event bus and report it to analytics; sliding the panels is left to
 * UIcontrol, which listens for START_COUNTDOWN.
 */
#include "games/drop/start_menu.h"

#include <string>

#include "core/analytics_manager.h"
#include "core/data_manager.h"
#include "core/event_manager.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "games/drop/panel_wiring.h"

namespace pelko {

void StartMenu::Start() {
    const LanguageTexts& texts = DataManager::Manager().GetText();
    drop::SetText(bestScoreText, texts.SCORE);
    drop::SetText(bestScoreTextShadow, texts.SCORE);
    drop::SetText(pointsText, texts.POINTS);
    drop::SetText(howToText1, texts.DROP_HOW_TO_1);
    drop::SetText(howToText2, texts.DROP_HOW_TO_2);
    drop::OnClick(startButton, *this, &StartMenu::PlayGame);
    drop::OnClick(exitButton, *this, &StartMenu::ExitGame);
    Restart();
}

void StartMenu::Restart() {
    // Read from the stored data at each call, because a game played since the last showing may
    // have set a new best; UIcontrol calls this before it slides the menu in.
    drop::SetText(bestScore, std::to_string(DataManager::Manager().GetInt(DataField::BEST_SCORE)));
}

void StartMenu::PlayGame() {
    EventManager::Manager().Send(Evento::START_COUNTDOWN);
    AnalyticsManager::Manager().SendInteractionEvent(Scene::GameDrop,
                                                     InteractionType::ButtonPressed, "Start");
}

void StartMenu::ExitGame() {
    // Made active before the event goes out, so it is already there when the transition starts.
    if (cortinilla != nullptr) {
        cortinilla->SetActive(true);
    }
    EventManager::Manager().Send(Evento::TRANSITION_OUT);
    AnalyticsManager::Manager().SendInteractionEvent(Scene::GameDrop,
                                                     InteractionType::ButtonPressed, "Exit");
}

}  // namespace pelko
