// Triangle meshes for the 3D scene, made by code (the project ships no model files): a box, a
// sphere, a capsule and a flat star, with normals and texture coordinates.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

struct Mesh {
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
};

[[nodiscard]] std::shared_ptr<Mesh> MakeBox(glm::vec3 size);
// A five-pointed star in the xy plane facing both ways: points at `outer`, notches at `inner`.
[[nodiscard]] std::shared_ptr<Mesh> MakeStar(float outer, float inner);
[[nodiscard]] std::shared_ptr<Mesh> MakeSphere(float radius, int rings = 24, int segments = 32);
// A capsule standing on the y axis: `height` from end to end.
[[nodiscard]] std::shared_ptr<Mesh> MakeCapsule(float radius, float height, int rings = 24,
                                                int segments = 32);

}  // namespace engine
