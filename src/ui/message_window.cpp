/*
 * Runs one timed sequence as a small state machine over isOn, appear and waiting. Play sets the
 * starting state, and Update carries it through fade-in, hold and fade-out, writing the opacity
 * through the component that Holder supplies.
 */
#include "ui/message_window.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "ui/group_opacity.h"

namespace pelko {

// The axis with the larger magnitude decides: (-0.9, 0.2) gives -90. A tie goes to y, so (0, 0)
// gives 0.
int UprightTurn(float x, float y) {
    if (std::fabs(x) > std::fabs(y)) {
        return x > 0.0f ? 90 : -90;
    }
    return y > 0.0f ? 180 : 0;
}

void MessageWindow::Awake() {
    (void)Holder();
}

// Found or added on first use, so ChangeAlpha and Play work even before Awake has run.
GroupOpacity& MessageWindow::Holder() {
    if (opacity_ == nullptr) {
        opacity_ = gameObject().GetComponent<GroupOpacity>();
    }
    if (opacity_ == nullptr) {
        opacity_ = &gameObject().AddComponent<GroupOpacity>();
    }
    return *opacity_;
}

void MessageWindow::ChangeAlpha(float value) {
    Holder().SetAlpha(value);
}

void MessageWindow::Play() {
    gameObject().SetActive(true);
    ChangeAlpha(0.0f);
    waiting = false;
    isOn = true;
    appear = true;
}

void MessageWindow::Update() {
    if (!isOn) {
        return;
    }
    const glm::vec3 tilt = input().acceleration();
    const float degrees = static_cast<float>(UprightTurn(tilt.x, tilt.y));
    transform().SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)));

    const float dt = time().deltaTime();
    if (appear) {
        // At 2 alpha units per second each fade takes about half a second, so with the one-second
        // hold a message lasts about two seconds.
        float a = Holder().alpha() + dt * appearVelocity;
        if (a > 1.0f) {
            appear = false;
            waiting = true;
            timeToDesappear = time().time() + timeWaiting;
            a = 1.0f;
        }
        ChangeAlpha(a);
    } else if (waiting) {
        if (timeToDesappear < time().time()) {
            waiting = false;
        }
    } else {
        float a = Holder().alpha() - dt * appearVelocity;
        if (a < 0.0f) {
            isOn = false;
            appear = true;
            gameObject().SetActive(false);
            a = 0.0f;
        }
        ChangeAlpha(a);
    }
}

}  // namespace pelko
