/*
 * Builds indexed triangle meshes centred on the origin, each call returning a new one with no skin
 * or morph targets. Vertices are repeated wherever neighbouring faces need a different normal or
 * uv, and the index order keeps triangles counter-clockwise from the side their normal points to.
 * The sphere and the capsule share one builder and differ only in how far their halves are pulled
 * apart.
 */
#include "engine/render/mesh.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {

std::shared_ptr<Mesh> MakeBox(glm::vec3 size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Box";
    const glm::vec3 h = size * 0.5f;
    struct Face {
        glm::vec3 normal, u, v;
    };
    // In each row u cross v equals the normal. That makes the corner order below counter-clockwise
    // from outside; a row that broke this would face inwards.
    const Face faces[6] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                           {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                           {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
    for (const Face& face : faces) {
        // Each face gets four vertices of its own, 24 in all, so its normal stays flat up to the
        // edges.
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const glm::vec2& c : corners) {
            // The sum is a corner of a cube from -1 to 1, scaled per axis by the half size. For
            // size (2, 4, 6) the first corner of the +x face is (1, -1, 1) * (1, 2, 3) = (1, -2,
            // 3).
            const glm::vec3 p = (face.normal + face.u * c.x + face.v * c.y) * h;
            mesh->vertices.push_back({p, face.normal, {(c.x + 1) * 0.5f, (1 - c.y) * 0.5f}});
        }
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
            mesh->indices.push_back(base + i);
        }
    }
    return mesh;
}

std::shared_ptr<Mesh> MakeStar(float outer, float inner) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Star";
    constexpr int kCorners = 10;  // five points and the five notches between them
    // The two sides lie in the same plane but need opposite normals, so each has its own 11
    // vertices: centre is 0 for the front and 11 for the back.
    for (const float facing : {1.0f, -1.0f}) {
        const auto centre = static_cast<std::uint32_t>(mesh->vertices.size());
        const glm::vec3 normal{0.0f, 0.0f, facing};
        mesh->vertices.push_back({{0.0f, 0.0f, 0.0f}, normal, {0.5f, 0.5f}});
        for (int i = 0; i < kCorners; ++i) {
            // Starts straight up at 90 degrees and steps by 36, so even corners are points and odd
            // ones notches: i = 1 is a notch at 126 degrees.
            const float angle =
                std::numbers::pi_v<float> * (0.5f + 2.0f * static_cast<float>(i) / kCorners);
            const float r = i % 2 == 0 ? outer : inner;
            const glm::vec2 p{r * std::cos(angle), r * std::sin(angle)};
            // Dividing by outer fits the star to the picture, with the top point at uv (0.5, 0);
            // outer must not be zero.
            mesh->vertices.push_back(
                {{p.x, p.y, 0.0f}, normal, {0.5f + 0.5f * p.x / outer, 0.5f - 0.5f * p.y / outer}});
        }
        for (std::uint32_t i = 0; i < kCorners; ++i) {
            const std::uint32_t a = centre + 1 + i;
            // The modulo closes the outline: after corner 9 comes corner 0 again.
            const std::uint32_t b = centre + 1 + (i + 1) % kCorners;
            // Counter-clockwise seen from the side the face looks to.
            for (std::uint32_t index :
                 facing > 0 ? std::array{centre, a, b} : std::array{centre, b, a}) {
                mesh->indices.push_back(index);
            }
        }
    }
    return mesh;
}

namespace {

// A sphere split at its equator by `stretch` along y: 0 gives a sphere, more a capsule.
std::shared_ptr<Mesh> Rounded(const char* name, float radius, float stretch, int rings,
                              int segments) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    // Clearing the lowest bit rounds odd counts down, so 7 rings become 6; fewer than 4 become 4.
    rings = std::max(rings, 4) & ~1;  // even, so the equator is a ring of its own
    segments = std::max(segments, 6);
    for (int ring = 0; ring <= rings; ++ring) {
        const float phi =
            std::numbers::pi_v<float> * static_cast<float>(ring) / static_cast<float>(rings);
        const float y = std::cos(phi);
        const float r = std::sin(phi);
        // The equator belongs to the upper half and the next ring to the lower, so the band of
        // triangles between them spans the stretch and becomes the capsule's side.
        const float offset = ring <= rings / 2 ? stretch * 0.5f : -stretch * 0.5f;
        // One column more than there are segments: the last repeats the first position with u = 1,
        // so the texture does not run backwards across the seam.
        for (int segment = 0; segment <= segments; ++segment) {
            const float theta = 2.0f * std::numbers::pi_v<float> * static_cast<float>(segment) /
                                static_cast<float>(segments);
            const glm::vec3 normal{r * std::sin(theta), y, r * std::cos(theta)};
            // The normal has length 1 because y and r are a cosine and a sine, so it also serves
            // as the direction from the centre. The offset moves only the position.
            mesh->vertices.push_back({normal * radius + glm::vec3(0, offset, 0),
                                      normal,
                                      {static_cast<float>(segment) / static_cast<float>(segments),
                                       static_cast<float>(ring) / static_cast<float>(rings)}});
        }
    }
    // Counts the repeated seam column; without it the rows would be indexed out of step.
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t ring = 0; ring < static_cast<std::uint32_t>(rings); ++ring) {
        for (std::uint32_t segment = 0; segment < static_cast<std::uint32_t>(segments); ++segment) {
            const std::uint32_t a = ring * stride + segment;
            const std::uint32_t b = a + stride;
            // b lies one ring below a, which makes both triangles counter-clockwise from outside.
            // At each pole one of the two collapses to no area.
            for (std::uint32_t i : {a, b, a + 1, a + 1, b, b + 1}) {
                mesh->indices.push_back(i);
            }
        }
    }
    return mesh;
}

}  // namespace

std::shared_ptr<Mesh> MakeSphere(float radius, int rings, int segments) {
    return Rounded("Sphere", radius, 0.0f, rings, segments);
}

std::shared_ptr<Mesh> MakeCapsule(float radius, float height, int rings, int segments) {
    // The two round ends take up 2 * radius of the height: radius 0.5 and height 2 leave a stretch
    // of 1. A height below the diameter gives a plain sphere.
    return Rounded("Capsule", radius, std::max(0.0f, height - 2.0f * radius), rings, segments);
}

std::shared_ptr<Mesh> MakeFloorQuad(float size) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "FloorQuad";
    const float h = size * 0.5f;
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    // Counter-clockwise seen from above, with the picture's top edge towards -z.
    mesh->vertices = {{{-h, 0.0f, h}, up, {0.0f, 1.0f}},
                      {{h, 0.0f, h}, up, {1.0f, 1.0f}},
                      {{h, 0.0f, -h}, up, {1.0f, 0.0f}},
                      {{-h, 0.0f, -h}, up, {0.0f, 0.0f}}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

}  // namespace engine
