// What the engine hands the renderer each frame: plain draw items in draw order, positions in
// screen pixels from the bottom-left corner.
#pragma once

#include <glm/mat3x3.hpp>
#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    friend bool operator==(const Color&, const Color&) = default;
};

class RuntimeTexture;

struct QuadItem {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    Color color;
    // A picture of the data folder ("Sprite/normal_sprite.png"); empty for a plain colour.
    std::string texture;
    // A picture made at run time, drawn in place of `texture` when set.
    std::shared_ptr<const RuntimeTexture> runtimeTexture;
    // The part of the picture shown, in 0..1 from its top-left corner.
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};
    // Radial fill: the part of a full turn shown, clockwise from the top (1 shows all).
    float fill = 1.0f;
    // Drawn as the ellipse inside the rectangle.
    bool round = false;
    // Where the rectangle really lands: a 2D affine map (homogeneous, column-major) from
    // min..max to screen pixels, for elements rotated or scaled about their pivots. The
    // identity draws the rectangle as it is.
    glm::mat3 transform{1.0f};
};

enum class TextAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

struct TextItem {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    std::string text;  // UTF-8
    float pixelSize = 32.0f;
    Color color;
    TextAlignment alignment = TextAlignment::Center;
    VerticalAlignment verticalAlignment = VerticalAlignment::Middle;
    // As for quads: the text is laid out in min..max, then mapped.
    glm::mat3 transform{1.0f};
};

using DrawItem = std::variant<QuadItem, TextItem>;

// Items drawn while a clip is set show only inside it (a scroll view's viewport).
struct ClipRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
};

struct Mesh;
struct Image;

// One mesh of the 3D scene with its material.
struct MeshItem {
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 model{1.0f};
    Color color;
    Color emission{0.0f, 0.0f, 0.0f, 1.0f};
    std::string mainTexture;      // "_MainTex"
    std::string emissionTexture;  // "_EmissionMap"
    // Pictures held in memory (a model's own textures), used where no file is named.
    std::shared_ptr<const Image> mainImage;
    std::shared_ptr<const Image> emissionImage;
    // A skinned mesh: per joint, the matrix that takes a vertex from its bind pose to the
    // world (`model` is then left out). Empty for a rigid mesh.
    std::vector<glm::mat4> joints;
    std::array<float, 4> morphWeights{};
    bool doubleSided = false;
    // Drawn in its own colour without light, and without hiding what is drawn after it (a
    // shadow on the floor).
    bool unlit = false;
    // Part of a still set behind everything else (a room): the renderer may draw it once and
    // reuse the picture while the set and the camera stay as they are.
    bool still = false;
};

// A picture in the world: a unit square (centred on the origin) through `model`, drawn unlit
// with alpha in order of `sortingOrder` (equal orders in list order); negative orders are
// drawn under the meshes, the others over them.
struct SpriteItem {
    glm::mat4 model{1.0f};
    std::string texture;
    glm::vec2 uvMin{0.0f};  // from the picture's top-left corner
    glm::vec2 uvMax{1.0f};
    Color color;
    int sortingOrder = 0;
};

// The 3D scene seen by the main camera, drawn before (under) the interface.
struct SceneView {
    bool present = false;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    // Towards the key light, in world space; the fill comes from the other side, the rim
    // light from behind.
    glm::vec3 toLight{0.3f, 0.8f, 0.5f};
    glm::vec3 cameraPosition{0.0f, 0.0f, 10.0f};
    std::vector<MeshItem> meshes;
    std::vector<SpriteItem> sprites;  // sorted by sortingOrder
};

struct RenderList {
    Color clear{0.0f, 0.0f, 0.0f, 1.0f};
    SceneView scene;
    std::vector<DrawItem> items;
    // For each item, the clip it is drawn in (index into `clips`), or -1.
    std::vector<int> itemClips;
    std::vector<ClipRect> clips;
};

}  // namespace engine
