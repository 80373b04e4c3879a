// Renders a scene camera once into an offscreen target and reads the picture back: what a
// photo is made of. The camera renders its 3D view and the canvases on the layers of its
// culling mask, so elements drawn over the screen on other layers stay out of the photo.
#pragma once

#include <optional>

#include "engine/render/pixel_image.h"

namespace engine {
class Camera;
}

namespace platform {

class Capture {
  public:
    virtual ~Capture() = default;

    // The `width` x (`height` - `fromRow`) pixels above row `fromRow` (rows from the bottom) of
    // a `width` x `height` rendering, as 8-bit RGB from the bottom row up. None, with a log
    // line, when the target cannot be made or the rectangle is empty.
    [[nodiscard]] virtual std::optional<engine::PixelImage> Render(const engine::Camera& camera,
                                                                   int width, int height,
                                                                   int fromRow) = 0;
};

}  // namespace platform
