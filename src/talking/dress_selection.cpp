/*
 * Turns button presses into outfit changes. Next and Prev move currentDress around the list and
 * start the WearDress coroutine, which saves the number, starts the effects and changes the
 * material after a wait. The animator's talking flag, which the voice loop sets, gates both
 * buttons.
 */
#include "talking/dress_selection.h"

#include "core/data_manager.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "talking/dress_init.h"

namespace pelko {

void DressSelection::Awake() {
    currentDress = SavedDress(static_cast<int>(textures.size()));
    if (buttonLeft != nullptr) {
        buttonLeft->onClick.push_back([this] { Prev(); });
    }
    if (buttonRight != nullptr) {
        buttonRight->onClick.push_back([this] { Next(); });
    }
    WearDressInit(currentDress);
}

bool DressSelection::Talking() const {
    // Without an animator this is false, so the buttons then work at any time.
    return animator != nullptr && animator->GetBool("IsTalking");
}

void DressSelection::Next() {
    if (Talking() || textures.empty()) {
        return;
    }
    // Wraps at the end: with 4 outfits, 2 goes to 3 and 3 goes to 0. The empty list was turned
    // away above.
    currentDress = currentDress < static_cast<int>(textures.size()) - 1 ? currentDress + 1 : 0;
    StartCoroutine(WearDress(currentDress));
}

void DressSelection::Prev() {
    if (Talking() || textures.empty()) {
        return;
    }
    // Wraps the other way: with 4 outfits, 0 goes to 3.
    currentDress = currentDress > 0 ? currentDress - 1 : static_cast<int>(textures.size()) - 1;
    StartCoroutine(WearDress(currentDress));
}

engine::Task DressSelection::WearDress(int dressNumber) {
    DataManager::Manager().SetInt(DataField::CURRENT_DRESS, currentDress);
    if (animator != nullptr) {
        animator->SetTrigger("LookingFlowers");
    }
    if (audio != nullptr && clip) {
        audio->clip = clip;
        audio->loop = false;  // the output may have been left looping the snore
        audio->Play();
    }
    if (particulas != nullptr) {
        particulas->Play();
    }
    co_await engine::WaitSeconds{0.5f};
    // Uses the coroutine's own dressNumber, not currentDress, which another press may have moved
    // during the wait. Two quick presses thus show their two outfits in turn.
    WearDressInit(dressNumber);
    co_await engine::NextFrame{};
}

void DressSelection::WearDressInit(int dressNumber) {
    if (dressMaterial) {
        WearDressOn(*dressMaterial, textures, dressNumber);
    }
}

}  // namespace pelko
