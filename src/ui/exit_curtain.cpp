#include "ui/exit_curtain.h"

#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "ui/move_ui_element.h"
#include "ui/transition.h"

namespace pelko {

Transition& AddExitCurtain(engine::Scene& scene, engine::Color color) {
    // The curtain wakes once its fields are set.
    const auto batch = scene.engine().DeferAwake();
    auto& canvasObject = scene.CreateObject("CurtainCanvas");
    auto& canvas = canvasObject.AddComponent<engine::ui::Canvas>();
    canvas.sortingOrder = kCurtainSortingOrder;
    auto& canvasRect = canvasObject.AddComponent<engine::ui::RectTransform>();
    canvasRect.Stretch();

    auto& curtain = scene.CreateObject("Cortinilla", &canvasObject);
    curtain.AddComponent<engine::ui::RectTransform>();  // centred; Transition sizes it
    curtain.AddComponent<engine::ui::Image>().color = color;
    auto& move = curtain.AddComponent<MoveUIelement>();
    // Closing hid the banner on the way out of the last scene; the opened curtain brings it
    // back for this one.
    move.initEvent = Evento::SHOW_BANNER;
    move.finalEvent = Evento::EXIT;
    auto& transition = curtain.AddComponent<Transition>();
    transition.canvas = &canvasRect;
    return transition;
}

}  // namespace pelko
