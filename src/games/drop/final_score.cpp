/*
 * Fills the game-over panel and turns its two buttons into bus events. One of the two Show methods
 * is meant for each finished game; both end in Completed, which reports the game and offers the
 * rating. The buttons do no scene work themselves: Drop_Game and Player answer RESTART, and
 * Drop_Game answers EXIT once the curtain has run.
 */
#include "games/drop/final_score.h"

#include "core/analytics_manager.h"
#include "core/data_manager.h"
#include "core/event_manager.h"
#include "core/rating_utility.h"
#include "engine/game_object.h"
#include "games/drop/panel_wiring.h"

namespace pelko {

void FinalScore::Start() {
    drop::OnClick(tryAgain, *this, &FinalScore::TryAgain);
    drop::OnClick(exit, *this, &FinalScore::ExitGame);
}

void FinalScore::ShowAmazing() {
    const LanguageTexts& texts = DataManager::Manager().GetText();
    // For a record this label announces the new best, where ShowGreatJob puts the ordinary points
    // caption.
    drop::SetText(finalScoreText, texts.UPGRADE_BEST_SCORE);
    drop::SetText(greatJobText, texts.AMAZING);
    // The shadow is a separate label and must receive the same words as the headline.
    drop::SetText(greatJobTextShadow, texts.AMAZING);
    Completed();
}

void FinalScore::ShowGreatJob() {
    const LanguageTexts& texts = DataManager::Manager().GetText();
    drop::SetText(finalScoreText, texts.POINTS);
    drop::SetText(greatJobText, texts.GREAT_JOB);
    drop::SetText(greatJobTextShadow, texts.GREAT_JOB);
    Completed();
}

// Runs on every Show call, so showing the panel twice would report two completed games.
void FinalScore::Completed() {
    AnalyticsManager::Manager().SendDesignEvent("GameCompleted", Scene::GameDrop);
    RatingUtility::ShowRatePopUp(Scene::GameDrop);
}

void FinalScore::TryAgain() {
    EventManager::Manager().Send(Evento::RESTART);
    AnalyticsManager::Manager().SendInteractionEvent(Scene::GameDrop,
                                                     InteractionType::ButtonPressed, "TryAgain");
}

void FinalScore::ExitGame() {
    if (cortinilla != nullptr) {
        cortinilla->SetActive(true);
    }
    EventManager::Manager().Send(Evento::TRANSITION_OUT);
    AnalyticsManager::Manager().SendInteractionEvent(
        Scene::GameDrop, InteractionType::ButtonPressed, "ExitFromReplay");
}

}  // namespace pelko
