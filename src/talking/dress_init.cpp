/*
 * Reads the saved outfit number at start, brings it into range and sets the matching picture on
 * the material. DressSelection uses the same two free functions, so both treat a bad number alike.
 */
#include "talking/dress_init.h"

#include "core/data_manager.h"
#include "engine/render/mesh_renderer.h"

namespace pelko {

int SavedDress(int count) {
    const int saved = DataManager::Manager().GetInt(DataField::CURRENT_DRESS);
    // With 5 outfits a saved 4 stays 4, while 5 or -1 gives 0. With none the result is still 0,
    // which WearDressOn then ignores.
    return saved >= 0 && saved < count ? saved : 0;
}

void WearDressOn(engine::Material& material, const std::vector<std::string>& textures,
                 int dressNumber) {
    if (dressNumber < 0 || static_cast<std::size_t>(dressNumber) >= textures.size()) {
        return;
    }
    material.SetTexture("_EmissionMap", textures[static_cast<std::size_t>(dressNumber)]);
    material.SetTexture("_MainTex", textures[static_cast<std::size_t>(dressNumber)]);
}

void DressInit::Awake() {
    currentDress = SavedDress(static_cast<int>(textures.size()));
    WearDressInit(currentDress);
}

void DressInit::WearDressInit(int dressNumber) {
    if (dressMaterial) {
        WearDressOn(*dressMaterial, textures, dressNumber);
    }
}

}  // namespace pelko
