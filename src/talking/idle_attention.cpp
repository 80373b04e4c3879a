#include "talking/idle_attention.h"

#include "engine/animation/animator.h"
#include "talking/talking.h"

namespace pelko {

void IdleAttention::Update() {
    if (talking == nullptr || animator == nullptr) {
        return;
    }
    if (!animator->IsInState(0, "Idle_clasic")) {
        // A trigger left over from a frame that went elsewhere must not pull it out later.
        animator->ResetTrigger(kTrigger);
        return;
    }
    if (!talking->isAudioListening || !talking->volumeClip || talking->debug) {
        return;
    }
    if (talking->LevelMax(talking->volumeClip) >= talking->minimumAudioLevel) {
        animator->SetTrigger(kTrigger);
    }
}

}  // namespace pelko
