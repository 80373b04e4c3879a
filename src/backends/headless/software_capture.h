// Captures without a GPU: the camera's canvases are painted on the CPU (quads with their
// colours and run-time pictures, alpha blended; texts and 3D meshes are left out), so headless
// tests see what a photo holds and where.
#pragma once

#include "platform/capture.h"

namespace headless {

class SoftwareCapture final : public platform::Capture {
  public:
    std::optional<engine::PixelImage> Render(const engine::Camera& camera, int width, int height,
                                             int fromRow) override;

    // The next renders fail, as a target that cannot be made does.
    bool fail = false;
    int renders = 0;
};

}  // namespace headless
