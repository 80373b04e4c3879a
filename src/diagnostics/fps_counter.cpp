/*
 * Counts Update calls per window, from which Performance reports the minimum.
 */
#include "diagnostics/fps_counter.h"

#include <algorithm>

#include "engine/frame_clock.h"

namespace pelko {

void FPScounter::Awake() {
    endCounter = time().time() + 1.0f;
}

void FPScounter::Update() {
    frames += 1;
    // The frame that passes the deadline still counts in the closing window.
    if (endCounter < time().time()) {
        fps = frames;
        // Starts at 1000, so higher counts never show.
        minFPS = std::min(minFPS, frames);
        frames = 0;
        endCounter = time().time() + 1.0f;
        minSetted = true;
    }
}

engine::Task FPScounter::Performance(std::function<void(int)> action) {
    while (!minSetted) {
        co_await engine::NextFrame{};
    }
    if (action) {
        action(minFPS);
    }
}

}  // namespace pelko
