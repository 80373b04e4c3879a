// Triangle meshes for the 3D scene: made by code (a box, a sphere, a capsule, a flat star, a
// floor quad) or loaded from model files, with normals and texture coordinates, and for a
// skinned mesh up to four joint weights per vertex and morph targets.
#pragma once

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

// The joints (indices into the skin's joint list) that move a vertex and how much each does;
// the weights add up to 1.
struct SkinInfluence {
    std::array<std::uint8_t, 4> joints{};
    glm::vec4 weights{1.0f, 0.0f, 0.0f, 0.0f};
};

// A shape key: how far each vertex moves at full weight.
struct MorphTarget {
    std::string name;
    std::vector<glm::vec3> positions;
};

struct Mesh {
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
    std::vector<SkinInfluence> skin;     // empty, or one per vertex
    std::vector<MorphTarget> morphTargets;
};

[[nodiscard]] std::shared_ptr<Mesh> MakeBox(glm::vec3 size);
// A five-pointed star in the xy plane facing both ways: points at `outer`, notches at `inner`.
[[nodiscard]] std::shared_ptr<Mesh> MakeStar(float outer, float inner);
[[nodiscard]] std::shared_ptr<Mesh> MakeSphere(float radius, int rings = 24, int segments = 32);
// A capsule standing on the y axis: `height` from end to end.
[[nodiscard]] std::shared_ptr<Mesh> MakeCapsule(float radius, float height, int rings = 24,
                                                int segments = 32);
// A square of side `size` in the xz plane facing up, uv 0..1 across it.
[[nodiscard]] std::shared_ptr<Mesh> MakeFloorQuad(float size);

}  // namespace engine
