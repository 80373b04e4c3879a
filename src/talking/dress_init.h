// Puts the saved outfit on the character when a scene with it starts. An outfit is a picture
// given to the character's outfit material as both its main texture and its emission map.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"

namespace engine {
struct Material;
}

namespace pelko {

// The saved outfit number, or 0 when it is not one of `count` outfits.
[[nodiscard]] int SavedDress(int count);
// Gives `material` outfit `dressNumber` of `textures`: "_EmissionMap", then "_MainTex".
void WearDressOn(engine::Material& material, const std::vector<std::string>& textures,
                 int dressNumber);

class DressInit : public engine::Component {
  public:
    std::shared_ptr<engine::Material> dressMaterial;
    std::vector<std::string> textures;
    std::int32_t currentDress = 0;

    void WearDressInit(int dressNumber);

  protected:
    void Awake() override;
};

}  // namespace pelko
