// The countdown before play: its pictures ("3", "2", "1", "GO") one after another on the
// object's own image, each for timeBetweenSprites, then START_PLAYING. With no pictures play
// starts at once.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/ui/sprite.h"

namespace engine::ui {
class Image;
}

namespace pelko {

class CountDown : public engine::Component {
  public:
    std::vector<engine::ui::Sprite> sprites;
    float timeBetweenSprites = 0.9f;
    float nextSprite = 0.0f;
    bool isActive = false;
    int number = 0;
    engine::ui::Image* imagenNumber = nullptr;
    engine::ui::Image* image = nullptr;

    void StartCountDown();
    void StopCountDown();

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void ShowNumber(engine::ui::Image* target) const;
};

}  // namespace pelko
