// Draws a render list with OpenGL ES 3.0 (through libepoxy) into the current context:
// coloured quads with radial fill and UTF-8 text (SDL_ttf, cached as textures). Reads back
// rectangles of the frame as 8-bit RGB rows from the bottom row up.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "backends/sdl/gl_runtime_textures.h"
#include "backends/sdl/play_area.h"
#include "engine/render/image.h"
#include "engine/render/mesh.h"
#include "engine/render/render_list.h"

struct _TTF_Font;

namespace desktop {

class GlRenderTarget;

class GlRenderer {
  public:
    // `fontFile` is a TrueType font; text is skipped, with a log line, without one. Pictures
    // are read from `dataFolder`.
    GlRenderer(std::filesystem::path fontFile, std::filesystem::path dataFolder = {});
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // A picture not drawn for this many frames is let go, and read from its file again when it
    // is next drawn.
    static constexpr int kPictureFrames = 600;

    // QA: the meshes, pictures and texts not drawn in the last `frames` frames are let go,
    // whatever their own time; what the program holds is then what it draws (0: their times).
    void KeepOnlyRecent(int frames) { keepOnlyRecent_ = frames; }

    [[nodiscard]] bool ready() const { return program_ != 0; }
    void Draw(const engine::RenderList& list, int width, int height);
    // Clears the whole `frameWidth` x `frameHeight` frame with the list's clear colour and
    // draws the list inside `area`, whose bottom-left corner is the list's origin.
    void Draw(const engine::RenderList& list, PlayArea area, int frameWidth, int frameHeight);
    // RGB bytes of the rectangle, rows from the bottom up.
    [[nodiscard]] std::vector<std::uint8_t> ReadPixels(int x, int y, int width, int height) const;
    // Writes the whole frame as PNG (top row first, as image files are).
    bool SaveScreenshot(const std::filesystem::path& file, int width, int height) const;

  private:
    struct TextTexture {
        unsigned texture = 0;
        int width = 0;
        int height = 0;
        int lastUsedFrame = 0;
    };
    using TextKey = std::tuple<std::string, int, int>;

    struct MeshBuffers {
        std::shared_ptr<const engine::Mesh> mesh;  // kept while drawn
        unsigned vertexArray = 0;
        unsigned vertexBuffer = 0;
        unsigned skinBuffer = 0;
        unsigned morphBuffer = 0;
        unsigned indexBuffer = 0;
        int indexCount = 0;
        int lastUsedFrame = 0;
        bool skinned = false;
    };
    struct ImageTextureEntry {
        std::shared_ptr<const engine::Image> image;  // kept while drawn
        unsigned texture = 0;
        int lastUsedFrame = 0;
    };
    void DrawScene(const engine::SceneView& scene, const engine::Color& clear);
    void BeginMeshes(const engine::SceneView& scene);
    // The meshes marked still, or the others, in drawing order.
    void DrawMeshes(const engine::SceneView& scene, bool still);
    void DrawMesh(const engine::MeshItem& item);
    // Shows the still meshes' picture, drawing it first when what it shows has changed;
    // false when there are none (or no picture can be made).
    bool DrawStillBackdrop(const engine::SceneView& scene, const engine::Color& clear);
    // A mesh's buffers, uploaded the first time it is drawn and kept while it is.
    // World-space pictures, batched while the picture stays the same: those of negative
    // sorting order under the meshes, the rest over them.
    void DrawSprites(const engine::SceneView& scene, bool underMeshes);
    MeshBuffers& BuffersFor(const std::shared_ptr<const engine::Mesh>& mesh);
    static void DeleteBuffers(const MeshBuffers& buffers);
    unsigned ImageTexture(const std::shared_ptr<const engine::Image>& image);

    void Quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
              const engine::Color& color, float fill, unsigned texture, bool round,
              const glm::mat3& transform);
    void Text(const engine::TextItem& item);
    // The text drawn at `scale` times its size (for texts scaled up or down by their element).
    const TextTexture* TextureFor(const engine::TextItem& item, float scale);
    // The picture's texture; the white texture, once logged, when it cannot be read.
    unsigned PictureTexture(const std::string& path);
    _TTF_Font* FontOfSize(int pixels);

    unsigned program_ = 0;
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned white_ = 0;
    int screenUniform_ = -1;
    int fillUniform_ = -1;
    int roundUniform_ = -1;
    int width_ = 1;
    int height_ = 1;
    int frame_ = 0;
    int keepOnlyRecent_ = 0;
    [[nodiscard]] int KeptFrames(int own) const {
        return keepOnlyRecent_ > 0 ? std::min(own, keepOnlyRecent_) : own;
    }
    std::filesystem::path fontFile_;
    std::map<int, _TTF_Font*> fonts_;
    std::map<TextKey, TextTexture> texts_;
    std::filesystem::path dataFolder_;
    struct PictureEntry {
        unsigned texture = 0;
        int lastUsedFrame = 0;
    };
    std::map<std::string, PictureEntry> pictures_;
    unsigned meshProgram_ = 0;
    int modelUniform_ = -1;
    int viewProjectionUniform_ = -1;
    int skinnedUniform_ = -1;
    int jointMatricesUniform_ = -1;
    int morphWeightsUniform_ = -1;
    int unlitUniform_ = -1;
    int cameraPositionUniform_ = -1;
    int toLightUniform_ = -1;
    int colorUniform_ = -1;
    int emissionUniform_ = -1;
    int mainTextureUniform_ = -1;
    int emissionTextureUniform_ = -1;
    std::map<const engine::Mesh*, MeshBuffers> meshes_;
    std::map<const engine::Image*, ImageTextureEntry> images_;
    std::vector<std::size_t> order_;  // the scene's meshes in drawing order
    unsigned pictureProgram_ = 0;
    unsigned emptyVertexArray_ = 0;
    std::unique_ptr<GlRenderTarget> backdrop_;
    std::uint64_t backdropKey_ = 0;
    unsigned spriteProgram_ = 0;
    unsigned spriteVertexArray_ = 0;
    unsigned spriteVertexBuffer_ = 0;
    std::vector<float> spriteVertices_;
    GlRuntimeTextures runtimeTextures_;
};

}  // namespace desktop
