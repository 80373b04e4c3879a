// A looping progress spinner on a radial-fill image: the fill grows from empty to full in
// `waitTime` seconds, stays full for one frame and starts again.
#pragma once

#include "engine/component.h"

namespace engine::ui {
class Image;
}

namespace pelko {

class Loading : public engine::Component {
  public:
    bool isPlaying = false;
    // Seconds per turn.
    const float waitTime = 1.0f;
    engine::ui::Image* image = nullptr;

    void Play() { isPlaying = true; }
    // The fill stays where it is.
    void Stop() { isPlaying = false; }

  protected:
    void Awake() override;
    void Update() override;
};

}  // namespace pelko
