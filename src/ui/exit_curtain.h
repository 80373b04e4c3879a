// One-line wiring of the usual scene curtain: a full-screen curtain on a canvas of its own,
// drawn above the scene's interface, that opens on TRANSITION_IN (raising SHOW_BANNER once
// open) and, closing again after TRANSITION_OUT, raises EXIT for the scene's controller to
// leave the scene.
#pragma once

#include "engine/render/render_list.h"

namespace engine {
class Scene;
}

namespace pelko {

class Transition;

inline constexpr int kCurtainSortingOrder = 100;

[[nodiscard]] Transition& AddExitCurtain(engine::Scene& scene,
                                         engine::Color color = {0.36f, 0.52f, 0.85f, 1.0f});

}  // namespace pelko
