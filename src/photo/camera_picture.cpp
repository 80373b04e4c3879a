/*
 * Gives the image one texture in Awake and refills that same texture afterwards, so the image
 * needs no new binding.
 */
#include "photo/camera_picture.h"

#include "engine/engine.h"
#include "engine/ui/image.h"

namespace pelko {

void CameraPicture::Awake() {
    if (auto* image = gameObject().GetComponent<engine::ui::Image>()) {
        image->runtimeTexture = texture_;
    }
}

void CameraPicture::Refresh() {
    if (source == nullptr || !source->LatestFrame(frame_)) {
        return;
    }
    texture_->Swap(frame_.width, frame_.height, 3, frame_.rgb);
}

}  // namespace pelko
