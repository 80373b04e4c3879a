// The catching game's screens: the start menu, the countdown, the score bar with its hearts
// and the game-over panel, over a dimming background on one canvas, with the room for a bottom
// banner below them, all driven by UIcontrol.
#pragma once

namespace engine {
class GameObject;
class Scene;
namespace ui {
class Canvas;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace pelko {

class UIcontrol;

struct DropScreens {
    UIcontrol* control = nullptr;
    engine::ui::Canvas* canvas = nullptr;
    // The score bar's strip at the top edge, and the strip along the bottom edge.
    engine::ui::RectTransform* topUi = nullptr;
    engine::ui::RectTransform* bottomUi = nullptr;
};

// `curtain` is the scene's curtain, shown at once when the game is left from a panel.
DropScreens BuildDropScreens(engine::Scene& scene, engine::GameObject& curtain);

}  // namespace pelko
