// The short toast of the photo scenes: it fades in, holds, fades out and hides itself, turning
// with the device so it stays upright for whoever holds it. The scene sets its texts first.
#pragma once

#include "engine/component.h"

namespace pelko {

class GroupOpacity;

class MessageWindow : public engine::Component {
  public:
    void Play();
    void ChangeAlpha(float value);

    [[nodiscard]] bool running() const { return isOn; }
    [[nodiscard]] bool holding() const { return waiting; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    GroupOpacity& Holder();

    bool isOn = false;
    bool appear = false;
    bool waiting = false;
    float appearVelocity = 2.0f;
    float timeWaiting = 1.0f;
    float timeToDesappear = 0.0f;
    GroupOpacity* opacity_ = nullptr;
};

// The quarter turn, in degrees, that keeps a picture upright for the accelerometer's x and y:
// 90 or -90 held sideways, 180 upside down, else 0.
[[nodiscard]] int UprightTurn(float x, float y);

}  // namespace pelko
