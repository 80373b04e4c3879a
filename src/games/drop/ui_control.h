// Moves the catching game's panels in and out as the game goes: the start menu over a dimmed
// background, the countdown and the score bar for play, the game-over panel with the final
// score (storing a new best). Keeps the room for a bottom banner under the panels.
#pragma once

#include <cstdint>

#include "engine/component.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Canvas;
class RectTransform;
}  // namespace engine::ui

namespace pelko {

class CountDown;
class FinalScore;
class MoveUIelement;
class ProgressiveVisibility;
class ScoreDrop;
class StartMenu;

class UIcontrol : public engine::Component {
  public:
    UIcontrol();

    StartMenu* startMenu = nullptr;
    ScoreDrop* scoreDrop = nullptr;
    CountDown* countDown = nullptr;
    FinalScore* finalScore = nullptr;
    ProgressiveVisibility* uiBackground = nullptr;
    engine::GameObject* imagenTransicion = nullptr;
    engine::ui::RectTransform* adsSpace = nullptr;
    MoveUIelement* scoreDropMoveUi = nullptr;
    engine::ui::Canvas* canvas = nullptr;
    // The panels' area, kept just above adsSpace.
    engine::ui::RectTransform* panelsArea = nullptr;

    void StartMenuHandler();
    void InitGame();
    void StartCountDown();
    void Dead(std::int32_t score);

  protected:
    void Awake() override;
    void Start() override;

  private:
    // Room for the banner and the system's own space below the app, then the panels above it.
    void InitGameSpace();
    void KeepPanelsAboveAdsSpace();
};

}  // namespace pelko
