// The sticker scene's gesture target and picture cycler: one character picture in the scene's
// world, moved in world units within the camera's view, scaled between 0.1 and 1.0 and turned.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/ui/sprite.h"
#include "photo/gesture_target.h"

namespace pelko {

class PelkoPhotoImages : public engine::Component, public GestureTarget {
  public:
    std::vector<engine::ui::Sprite> images;
    int currentImage = 0;

    void Restart() override;
    void Position(glm::vec3 vector3, glm::vec2 bounds) override;
    void Scale(float distance) override;
    void Rotate(float rotation) override;
    void Next();
    void Prev();

    // The picture list holds `currentImage`; logged when not.
    [[nodiscard]] bool Valid() const;

  protected:
    void Awake() override;

  private:
    void ShowCurrent();
};

}  // namespace pelko
