// Draws one mesh of a loaded model at its node's object: skinned by the objects of its joints
// when the mesh has a skin, with the morph weights of this frame. A material of the model can
// be replaced by name: the replacement's colour tints it, and its textures by property name
// ("_MainTex", "_EmissionMap") take the place of the model's (an outfit over the body). It is a
// MeshRenderer, so whoever shows or hides a renderer handles it the same way; its own `mesh`
// and `material` are not used.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/model/model.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

class SkinnedMeshRenderer : public MeshRenderer {
  public:
    std::shared_ptr<const Model> model;
    int meshIndex = -1;
    int skin = -1;
    // One object per joint of the skin, in the skin's order.
    std::vector<ObjectHandle> bones;
    std::vector<float> morphWeights;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materialOverrides;
};

}  // namespace engine
