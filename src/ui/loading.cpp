/*
 * Finds the image once in Awake, then advances its fill by elapsed time while isPlaying is set.
 */
#include "ui/loading.h"

#include "engine/engine.h"
#include "engine/ui/image.h"

namespace pelko {

void Loading::Awake() {
    image = gameObject().GetComponent<engine::ui::Image>();
}

void Loading::Update() {
    if (!isPlaying || image == nullptr) {
        return;
    }
    if (image->fillAmount() == 1.0f) {
        image->SetFillAmount(0.0f);
    }
    // With waitTime at 1, a frame of 0.02 seconds adds 0.02 to the fill.
    image->SetFillAmount(image->fillAmount() + (1.0f / waitTime) * time().deltaTime());
}

}  // namespace pelko
