// Shows a camera source in an interface image: each frame the source's newest frame, when there
// is a new one, goes into a run-time texture allocated once; a paused source keeps showing its
// last frame. The source is borrowed: whoever releases it clears `source` first.
#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/render/runtime_texture.h"
#include "platform/camera.h"

namespace pelko {

class CameraPicture : public engine::Component {
  public:
    platform::CameraSource* source = nullptr;

    [[nodiscard]] const std::shared_ptr<engine::RuntimeTexture>& texture() const {
        return texture_;
    }
    // Takes the newest frame now (also done every frame).
    void Refresh();

  protected:
    void Awake() override;
    void Update() override { Refresh(); }

  private:
    std::shared_ptr<engine::RuntimeTexture> texture_ = std::make_shared<engine::RuntimeTexture>();
    platform::CameraFrame frame_;
};

}  // namespace pelko
