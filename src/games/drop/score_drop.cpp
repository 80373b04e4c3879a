/*
 * Keeps the score and lives of one game and shows them on the bar. Events reach the handlers named
 * in the constructor once Start has subscribed; Restart puts the numbers and pictures back without
 * subscribing again. Zero lives marks the game as over: from then until Restart, points, hits and
 * the back button are ignored.
 */
#include "games/drop/score_drop.h"

#include <string>

#include "core/analytics_manager.h"
#include "core/data_manager.h"
#include "core/event_manager.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "games/drop/panel_wiring.h"
#include "ui/move_ui_element.h"

namespace pelko {

ScoreDrop::ScoreDrop() {
    Handles<&ScoreDrop::AddPoints>("AddPoints");
    Handles<&ScoreDrop::TakeLife>("TakeLife");
}

void ScoreDrop::Start() {
    const std::string& label = DataManager::Manager().GetText().POINTS;
    for (engine::ui::Text* text : {puntuacionTexto, puntuacionTextoShadow}) {
        if (text != nullptr) {
            text->text = label;
        }
    }
    puntuacion = 0;
    lives = 3;
    ShowScore();
    EventManager& bus = EventManager::Manager();
    bus.Listen(this, Evento::ADD_POINTS);
    bus.Listen(this, Evento::TAKE_LIFE);
    drop::OnClick(back, *this, &ScoreDrop::Back);
}

void ScoreDrop::ShowScore() const {
    if (puntuacionString != nullptr) {
        puntuacionString->text = std::to_string(puntuacion);
    }
}

void ScoreDrop::AddPoints(std::int32_t n) {
    // A candy still falling after the last life is lost does not change the final score.
    if (lives <= 0) {
        return;
    }
    puntuacion += n;
    ShowScore();
}

void ScoreDrop::TakeLife() {
    // The picture is chosen by the count before the hit: at 3 lives life3 turns to vidaOff and
    // lives becomes 2, then life2 goes, then life1.
    engine::ui::Image* lost = lives == 3   ? life3
                              : lives == 2 ? life2
                              : lives == 1 ? life1
                                           : nullptr;
    if (lives < 1 || lives > 3) {
        return;
    }
    if (lost != nullptr) {
        lost->sprite = vidaOff;
    }
    --lives;
    // Reached once a game, because the range check above turns away further hits at 0.
    if (lives == 0) {
        EventManager::Manager().Send(Evento::DEAD, engine::Payload{puntuacion});
    }
}

void ScoreDrop::Restart() {
    puntuacion = 0;
    lives = 3;
    for (engine::ui::Image* life : {life1, life2, life3}) {
        if (life != nullptr) {
            life->sprite = vidaOn;
        }
    }
    ShowScore();
}

void ScoreDrop::Back() {
    // Once the last life is lost the game-over panel is on its way; going back to the start
    // menu now would leave both on screen.
    if (lives <= 0) {
        return;
    }
    // The bar slides itself away here, since UIcontrol's handler for INITGAME does not move it.
    if (auto* move = gameObject().GetComponent<MoveUIelement>()) {
        move->Move();
    }
    EventManager::Manager().Send(Evento::INITGAME);
    AnalyticsManager::Manager().SendInteractionEvent(Scene::GameDrop,
                                                     InteractionType::ButtonPressed, "BackIngame");
}

}  // namespace pelko
