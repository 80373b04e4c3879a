// A character or a set loaded from a glTF 2.0 file, as plain data: meshes with their skin
// weights and morph targets, materials, decoded textures, the node tree, skins and animation
// clips. Nothing here knows about GL; the renderer uploads the meshes once, keyed by address.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/mesh.h"
#include "engine/render/render_list.h"

namespace engine {

struct ModelMaterial {
    std::string name;
    Color baseColor;
    Color emissive{0.0f, 0.0f, 0.0f, 1.0f};
    std::shared_ptr<const Image> baseColorTexture;
    std::shared_ptr<const Image> emissiveTexture;
    bool doubleSided = false;
};

// One drawable part of a mesh: its vertices, triangles and material (an index into
// `Model::materials`, or -1 for the default white).
struct ModelPrimitive {
    std::shared_ptr<const Mesh> mesh;
    int material = -1;
};

struct ModelMesh {
    std::string name;
    std::vector<ModelPrimitive> primitives;
    // The default weight of each morph target, and its name where the file gives one.
    std::vector<float> weights;
    std::vector<std::string> targetNames;
};

struct ModelNode {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    int mesh = -1;
    int skin = -1;
};

struct ModelSkin {
    std::string name;
    std::vector<int> joints;  // node indices, at most kMaxJoints
    std::vector<glm::mat4> inverseBindMatrices;
};

enum class Interpolation { Linear, Step, CubicSpline };

struct AnimationChannel {
    int node = -1;
    enum class Path { Translation, Rotation, Scale, Weights } path = Path::Translation;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float> times;
    // Per key, `width` floats (3 for translation and scale, 4 for a rotation as x, y, z, w,
    // one per morph target for weights); a cubic spline holds in-tangent, value, out-tangent.
    std::vector<float> values;
    int width = 3;
};

struct AnimationClip {
    std::string name;
    float duration = 0.0f;
    std::vector<AnimationChannel> channels;
};

struct Model {
    static constexpr int kMaxJoints = 64;
    static constexpr int kMaxMorphTargets = 4;

    std::string name;
    std::vector<ModelNode> nodes;
    std::vector<int> roots;
    std::vector<ModelMesh> meshes;
    std::vector<ModelMaterial> materials;
    std::vector<ModelSkin> skins;
    std::vector<AnimationClip> clips;

    [[nodiscard]] int FindNode(std::string_view nodeName) const;
    [[nodiscard]] const AnimationClip* FindClip(std::string_view clipName) const;
};

}  // namespace engine
