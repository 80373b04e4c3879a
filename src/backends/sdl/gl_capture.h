// Captures through GL: the camera's view and canvases are drawn once into an offscreen target
// (8-bit RGBA, 32-bit depth) of the photo's size, the rows wanted are read back, and the
// framebuffer that was bound before is bound again.
#pragma once

#include "platform/capture.h"

namespace desktop {

class GlRenderer;

class GlCapture final : public platform::Capture {
  public:
    explicit GlCapture(GlRenderer& renderer) : renderer_(renderer) {}

    std::optional<engine::PixelImage> Render(const engine::Camera& camera, int width, int height,
                                             int fromRow) override;

  private:
    GlRenderer& renderer_;
};

}  // namespace desktop
