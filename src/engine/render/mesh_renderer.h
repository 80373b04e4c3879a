// Draws a mesh at its object's transform with a material: a colour with alpha and textures
// set by property name ("_MainTex", "_EmissionMap"), pictures of the data folder.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/render/mesh.h"
#include "engine/render/render_list.h"

namespace engine {

struct Material {
    Color color;
    Color emission{0.0f, 0.0f, 0.0f, 1.0f};
    std::map<std::string, std::string, std::less<>> textures;

    void SetTexture(std::string_view property, std::string picture) {
        textures[std::string(property)] = std::move(picture);
    }
    [[nodiscard]] std::string GetTexture(std::string_view property) const {
        auto it = textures.find(property);
        return it == textures.end() ? std::string() : it->second;
    }
};

class MeshRenderer : public Component {
  public:
    std::shared_ptr<const Mesh> mesh;
    Material material;
    // When set, drawn with this material instead, shared with whoever else holds it (the
    // character's outfit, dressed by another component).
    std::shared_ptr<Material> sharedMaterial;

    // Part of the still set behind everything that moves (see MeshItem::still).
    bool still = false;

    [[nodiscard]] const Material& activeMaterial() const {
        return sharedMaterial ? *sharedMaterial : material;
    }
};

}  // namespace engine
