/*
 * Draws a frame with OpenGL: it clears the target, paints the sprites of negative order, the 3D
 * scene and the other sprites, and then lays the 2D quads and texts over them in list order.
 * Textures and mesh buffers are made on first use and kept in caches, whose entries are stamped
 * with the frame counter when used and dropped once they have gone unused long enough. Meshes that
 * stand still can be drawn once into an offscreen picture, which is shown again until a hash of
 * its inputs changes. The steps pass bound programs, vertex arrays and depth, blend and cull state
 * to one another, so their order matters. Construction, drawing, reading back and destruction all
 * need a current GL context.
 */
#include "backends/sdl/gl_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/mat2x2.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "backends/sdl/gl_render_target.h"
#include "engine/log.h"

namespace desktop {
namespace {

// Positions are pixels in the play area with y growing upwards, and the shader maps them to clip
// space. On a screen 800 wide, x = 200 becomes 200 / 800 * 2 - 1 = -0.5.
constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform vec2 screen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = uv;
    vColor = color;
    gl_Position = vec4(position / screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The radial fill keeps the part of a turn clockwise from the top that `fill` gives.
constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D image;
uniform float fill;
uniform float round;
out vec4 fragment;
void main() {
    vec2 d = vec2(vUv.x - 0.5, 0.5 - vUv.y);  // +y towards the top of the picture
    if (round > 0.5 && dot(d, d) > 0.25) discard;
    if (fill < 1.0) {
        float turn = atan(d.x, d.y) / 6.28318530718;
        if (turn < 0.0) turn += 1.0;
        if (turn > fill) discard;
    }
    fragment = texture(image, vUv) * vColor;
}
)";

// Rigid or skinned (four weights over up to 64 joint matrices), with up to four morph targets.
constexpr const char* kMeshVertexShader = R"(#version 300 es
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in vec4 joints;
layout(location = 4) in vec4 weights;
layout(location = 5) in vec3 morph0;
layout(location = 6) in vec3 morph1;
layout(location = 7) in vec3 morph2;
layout(location = 8) in vec3 morph3;
uniform mat4 model;
uniform mat4 viewProjection;
uniform bool skinned;
uniform mat4 jointMatrices[64];
uniform vec4 morphWeights;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
void main() {
    vec3 p = position + morphWeights.x * morph0 + morphWeights.y * morph1 +
             morphWeights.z * morph2 + morphWeights.w * morph3;
    mat4 toWorld = model;
    if (skinned) {
        toWorld = weights.x * jointMatrices[int(joints.x)] + weights.y * jointMatrices[int(joints.y)] +
                  weights.z * jointMatrices[int(joints.z)] + weights.w * jointMatrices[int(joints.w)];
    }
    vec4 world = toWorld * vec4(p, 1.0);
    // Joints and models are scaled evenly, so their upper 3x3 turns normals correctly.
    vNormal = mat3(toWorld) * normal;
    vWorld = world.xyz;
    vUv = uv;
    gl_Position = viewProjection * world;
}
)";

// Soft studio light: a warm key from above in front (wrapped, so shading rolls off gently), a
// cool fill from the other side, a sky-to-floor ambient and a rim light that outlines the
// figures against the wall. Emissive surfaces (window panes, sparkles) keep their own colour.
constexpr const char* kMeshFragmentShader = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
uniform vec3 toLight;
uniform vec3 cameraPosition;
uniform vec4 color;
uniform vec4 emission;
uniform bool unlit;
uniform sampler2D mainTexture;
uniform sampler2D emissionTexture;
out vec4 fragment;
void main() {
    vec4 base = texture(mainTexture, vUv) * color;
    if (unlit) {
        fragment = base;
        return;
    }
    float normalLength = length(vNormal);
    vec3 n = normalLength > 1e-6 ? vNormal / normalLength : vec3(0.0, 1.0, 0.0);
    if (!gl_FrontFacing) n = -n;
    vec3 key = normalize(toLight);
    vec3 fill = normalize(vec3(-key.x, 0.35, key.z));
    vec3 toEye = normalize(cameraPosition - vWorld);
    float keyLight = clamp((dot(n, key) + 0.35) / 1.35, 0.0, 1.0);
    float fillLight = max(dot(n, fill), 0.0);
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * clamp(n.y + 0.6, 0.0, 1.0);
    vec3 ambient = mix(vec3(0.34, 0.31, 0.33), vec3(0.44, 0.45, 0.50), n.y * 0.5 + 0.5);
    vec3 light = ambient + vec3(0.56, 0.52, 0.46) * keyLight + vec3(0.13, 0.16, 0.21) * fillLight;
    // Emission is light of its own: the surface shows at least that bright, whatever lights it.
    vec3 glow = emission.rgb;
    if (emission.a > 0.5) glow *= texture(emissionTexture, vUv).rgb;
    vec3 lit = max(base.rgb * light, glow) + vec3(0.26, 0.26, 0.30) * rim;
    fragment = vec4(min(lit, vec3(1.0)), base.a);
}
)";

// The still backdrop's cached picture over the whole viewport: one triangle that covers it.
constexpr const char* kPictureVertexShader = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vUv = corner * 0.5 + 0.5;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

constexpr const char* kPictureFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D picture;
out vec4 fragment;
void main() {
    fragment = texture(picture, vUv);
}
)";

// FNV-1a over the bytes of what decides the backdrop's picture.
struct PictureKey {
    // Running hash: each Add folds its bytes into the value left by the one before, so the same
    // fields must be added in the same order for two keys to match.
    std::uint64_t value = 1469598103934665603ull;
    // Hashes the object as it lies in memory, so a pointer counts by its address and not by what
    // it points to. Types passed here should be plain data without padding, because padding bytes
    // can differ between equal values.
    template <class T>
    void Add(const T& data) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&data);
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            value = (value ^ bytes[i]) * 1099511628211ull;
        }
    }
    // A string needs its own overload, as the bytes of the std::string object would include a heap
    // pointer and not the text. Overload resolution prefers this non-template function, and each
    // char then goes through the template as one byte. An empty string leaves the value unchanged.
    void Add(const std::string& text) {
        for (const char c : text) {
            Add(c);
        }
    }
};
// World-space pictures: corners already in clip space, unlit, with alpha.
constexpr const char* kSpriteVertexShader = R"(#version 300 es
layout(location = 0) in vec4 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = uv;
    vColor = color;
    gl_Position = position;
}
)";

constexpr const char* kSpriteFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D image;
out vec4 fragment;
void main() {
    fragment = texture(image, vUv) * vColor;
}
)";

// Four floats of clip position, two of uv and four of colour. The attribute offsets in the
// constructor, the values DrawSprites appends and its vertex count all follow this layout and must
// change together.
constexpr int kSpriteVertexFloats = 10;

// Takes over two compiled shaders and returns a program, or 0 if either shader is 0 or linking
// fails. The 0 from Compile can therefore be passed straight in, and callers need to test just the
// result.
unsigned Link(unsigned vertex, unsigned fragment) {
    if (vertex == 0 || fragment == 0) {
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // A shader still attached to a program is only marked for deletion; GL frees it when the
    // program goes, so nothing has to remember the shader names.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        engine::log::Error("Shaders do not link");
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Returns 0 on failure after logging the driver's message, cut to fit the buffer with its closing
// zero.
unsigned Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char text[1024];
        glGetShaderInfoLog(shader, sizeof text, nullptr, text);
        engine::log::Error(std::string("Shader does not compile: ") + text);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// Stores the two paths and builds the GL objects; the font and pictures are opened when first
// needed. If a shader of the 2D program does not compile, construction ends before anything else
// is made. The mesh, sprite and picture programs may each fail alone: their value of 0 switches
// off that part and the rest goes on drawing.
GlRenderer::GlRenderer(std::filesystem::path fontFile, std::filesystem::path dataFolder)
    : fontFile_(std::move(fontFile)), dataFolder_(std::move(dataFolder)) {
    // SDL_ttf counts its initialisations, so this skips the call when someone else has already
    // made it. A failure here is logged and does not stop the renderer; texts are then left out
    // because no font opens.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        engine::log::Error(std::string("Text is off: ") + TTF_GetError());
    }
    const unsigned vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
    const unsigned fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vertex == 0 || fragment == 0) {
        return;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    screenUniform_ = glGetUniformLocation(program_, "screen");
    fillUniform_ = glGetUniformLocation(program_, "fill");
    roundUniform_ = glGetUniformLocation(program_, "round");

    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    // The vertex array records which buffer each attribute reads at the moment of
    // glVertexAttribPointer, so both must be bound before the pointers are set.
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Eight floats make 32 bytes a vertex: position at byte 0, uv at 8 and colour at 16. Quad
    // fills its vertex table in this same layout.
    constexpr GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(4 * sizeof(float)));

    meshProgram_ = Link(Compile(GL_VERTEX_SHADER, kMeshVertexShader),
                        Compile(GL_FRAGMENT_SHADER, kMeshFragmentShader));
    if (meshProgram_ != 0) {
        // Locations are looked up once, since they stay fixed after linking. A uniform the driver
        // has removed gives -1, which the glUniform calls silently ignore.
        modelUniform_ = glGetUniformLocation(meshProgram_, "model");
        viewProjectionUniform_ = glGetUniformLocation(meshProgram_, "viewProjection");
        skinnedUniform_ = glGetUniformLocation(meshProgram_, "skinned");
        jointMatricesUniform_ = glGetUniformLocation(meshProgram_, "jointMatrices");
        morphWeightsUniform_ = glGetUniformLocation(meshProgram_, "morphWeights");
        unlitUniform_ = glGetUniformLocation(meshProgram_, "unlit");
        cameraPositionUniform_ = glGetUniformLocation(meshProgram_, "cameraPosition");
        toLightUniform_ = glGetUniformLocation(meshProgram_, "toLight");
        colorUniform_ = glGetUniformLocation(meshProgram_, "color");
        emissionUniform_ = glGetUniformLocation(meshProgram_, "emission");
        mainTextureUniform_ = glGetUniformLocation(meshProgram_, "mainTexture");
        emissionTextureUniform_ = glGetUniformLocation(meshProgram_, "emissionTexture");
    }

    pictureProgram_ = Link(Compile(GL_VERTEX_SHADER, kPictureVertexShader),
                           Compile(GL_FRAGMENT_SHADER, kPictureFragmentShader));
    // The picture's vertex shader works out its corners from gl_VertexID and reads no attributes,
    // yet a vertex array with nothing in it is bound for the draw because core profiles refuse to
    // draw without one.
    glGenVertexArrays(1, &emptyVertexArray_);
    spriteProgram_ = Link(Compile(GL_VERTEX_SHADER, kSpriteVertexShader),
                          Compile(GL_FRAGMENT_SHADER, kSpriteFragmentShader));
    if (spriteProgram_ != 0) {
        glGenVertexArrays(1, &spriteVertexArray_);
        glGenBuffers(1, &spriteVertexBuffer_);
        glBindVertexArray(spriteVertexArray_);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVertexBuffer_);
        // Forty bytes a vertex: clip position at byte 0, uv at 16 and colour at 24.
        constexpr GLsizei spriteStride = kSpriteVertexFloats * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, spriteStride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, spriteStride,
                              reinterpret_cast<const void*>(4 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, spriteStride,
                              reinterpret_cast<const void*>(6 * sizeof(float)));
    }

    // One white texel multiplied by a colour gives that colour, so untextured quads, sprites and
    // materials use the same shaders as textured ones. It also takes the place of pictures that
    // cannot be read.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlRenderer::~GlRenderer() {
    for (auto& [key, text] : texts_) {
        glDeleteTextures(1, &text.texture);
    }
    for (auto& [size, font] : fonts_) {
        TTF_CloseFont(font);
    }
    for (auto& [path, picture] : pictures_) {
        // Pictures that could not be read share white_, which is deleted once, further down.
        if (picture.texture != white_) {
            glDeleteTextures(1, &picture.texture);
        }
    }
    for (auto& [mesh, buffers] : meshes_) {
        DeleteBuffers(buffers);
    }
    for (auto& [image, texture] : images_) {
        glDeleteTextures(1, &texture.texture);
    }
    if (meshProgram_ != 0) {
        glDeleteProgram(meshProgram_);
    }
    if (pictureProgram_ != 0) {
        glDeleteProgram(pictureProgram_);
    }
    backdrop_.reset();
    glDeleteVertexArrays(1, &emptyVertexArray_);
    if (spriteProgram_ != 0) {
        glDeleteBuffers(1, &spriteVertexBuffer_);
        glDeleteVertexArrays(1, &spriteVertexArray_);
        glDeleteProgram(spriteProgram_);
    }
    // The constructor makes these objects after both 2D shaders have compiled, so a nonzero
    // program_ tells that all of them exist.
    if (program_ != 0) {
        glDeleteTextures(1, &white_);
        glDeleteBuffers(1, &vertexBuffer_);
        glDeleteVertexArrays(1, &vertexArray_);
        glDeleteProgram(program_);
    }
}

// Keeps one open font for each pixel size. A failed open is stored as null as well, so a size is
// tried and logged once and later calls return null at once; callers have to check for it.
TTF_Font* GlRenderer::FontOfSize(int pixels) {
    if (auto it = fonts_.find(pixels); it != fonts_.end()) {
        return it->second;
    }
    TTF_Font* font = TTF_OpenFont(fontFile_.c_str(), pixels);
    if (font == nullptr) {
        engine::log::Error("Font " + fontFile_.string() + " cannot be opened: " + TTF_GetError());
    }
    fonts_[pixels] = font;
    return font;
}

// Returns the text rendered at its on-screen size, from the cache if the same string, pixel size
// and wrap width were used before. With pixelSize 24, a box 200 wide and scale 1.5, the glyphs are
// 36 pixels and lines wrap at 300. The pointer leads into texts_ and holds until the entry is
// swept at the end of a Draw. Null means there was no font or the rendering failed; a failed
// rendering is not cached, so it is tried again.
const GlRenderer::TextTexture* GlRenderer::TextureFor(const engine::TextItem& item, float scale) {
    const int pixels = std::max(1, static_cast<int>(std::lround(item.pixelSize * scale)));
    // Kept at 1 or more because SDL_ttf takes a wrap width of 0 to mean that only newlines break
    // lines.
    const int wrap = std::max(1, static_cast<int>((item.max.x - item.min.x) * scale));
    const TextKey key{item.text, pixels, wrap};
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsedFrame = frame_;
        return &it->second;
    }
    TTF_Font* font = FontOfSize(pixels);
    if (font == nullptr) {
        return nullptr;
    }
    // This lines up the wrapped lines with each other inside the texture; Text then places the
    // whole block in its box.
    TTF_SetFontWrappedAlign(
        font, item.alignment == engine::TextAlignment::Left    ? TTF_WRAPPED_ALIGN_LEFT
              : item.alignment == engine::TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_CENTER);
    // Rendered in white, since the shader multiplies by the item's colour. One texture thus serves
    // the same text in different colours, and colour is not part of the key.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(
        font, item.text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrap));
    if (rendered == nullptr) {
        return nullptr;
    }
    // On a little-endian machine this packed format lies in memory as R, G, B, A, the byte order
    // that the GL_RGBA upload below reads.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) {
        return nullptr;
    }
    TextTexture text{0, rgba->w, rgba->h, frame_};
    glGenTextures(1, &text.texture);
    glBindTexture(GL_TEXTURE_2D, text.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // SDL may pad its rows, and GL counts the row length in pixels: a surface 50 wide with a pitch
    // of 256 bytes has a row length of 64. Without this, padding would be read as pixels and the
    // glyphs would slant.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba->pixels);
    // Back to 0, meaning rows as long as the texture is wide, because the other uploads do not set
    // it and would inherit this value.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // GL's default minifying filter expects mipmaps; none are made here, so leaving it would make
    // the texture incomplete and it would sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    return &texts_.emplace(key, text).first->second;
}

// Returns the texture of a file below the data folder, loading it on first use. The cache owns the
// name, so callers use it within the frame and do not delete it. The result is usable for drawing
// even if the file cannot be read, as white_ then takes its place.
unsigned GlRenderer::PictureTexture(const std::string& path) {
    if (auto it = pictures_.find(path); it != pictures_.end()) {
        it->second.lastUsedFrame = frame_;
        return it->second.texture;
    }
    const std::filesystem::path file = dataFolder_ / path;
    int width = 0, height = 0, channels = 0;
    // The last argument asks stb_image for four channels whatever the file holds, so the upload
    // can assume RGBA with width * 4 bytes a row.
    unsigned char* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        engine::log::Error("Picture " + file.string() +
                           " cannot be read: " + stbi_failure_reason());
        pictures_[path] = {white_, frame_};  // kept, so that the error is logged once
        return white_;
    }
    unsigned texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    stbi_image_free(pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    pictures_[path] = {texture, frame_};
    return texture;
}

// A mesh without skin or morph targets has no buffers generated for them; glDeleteBuffers ignores
// the name 0.
void GlRenderer::DeleteBuffers(const MeshBuffers& buffers) {
    glDeleteBuffers(1, &buffers.vertexBuffer);
    glDeleteBuffers(1, &buffers.skinBuffer);
    glDeleteBuffers(1, &buffers.morphBuffer);
    glDeleteBuffers(1, &buffers.indexBuffer);
    glDeleteVertexArrays(1, &buffers.vertexArray);
}

// Uploads a mesh on first use and afterwards finds it by its address. The vertex data is not
// compared again, so a mesh changed in place would go on being drawn from its old buffers. The
// mesh must not be null. The vertex array ends up holding the whole layout, and drawing needs
// nothing but that to be bound.
GlRenderer::MeshBuffers& GlRenderer::BuffersFor(const std::shared_ptr<const engine::Mesh>& mesh) {
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end()) {
        it->second.lastUsedFrame = frame_;
        return it->second;
    }
    MeshBuffers buffers;
    buffers.mesh = mesh;
    buffers.lastUsedFrame = frame_;
    buffers.indexCount = static_cast<int>(mesh->indices.size());
    glGenVertexArrays(1, &buffers.vertexArray);
    glBindVertexArray(buffers.vertexArray);
    glGenBuffers(1, &buffers.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(engine::MeshVertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &buffers.indexBuffer);
    // The index buffer binding is part of the vertex array's state, so it has to be made while
    // this vertex array is bound; DrawMesh relies on it when it passes a null index pointer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = sizeof(engine::MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(engine::MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(engine::MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(engine::MeshVertex, uv)));
    // Skin data counts only if there is exactly one influence for each vertex. Otherwise
    // attributes 3 and 4 stay off and the mesh is drawn rigid, which also avoids reading past the
    // end of a shorter skin buffer.
    if (mesh->skin.size() == mesh->vertices.size() && !mesh->skin.empty()) {
        glGenBuffers(1, &buffers.skinBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, buffers.skinBuffer);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh->skin.size() * sizeof(engine::SkinInfluence)),
                     mesh->skin.data(), GL_STATIC_DRAW);
        constexpr GLsizei skinStride = sizeof(engine::SkinInfluence);
        glEnableVertexAttribArray(3);
        // Joint numbers are bytes passed unnormalised, so joint 7 reaches the shader as 7.0 and
        // int() turns it back into an index. Normalising would squeeze it to 7 / 255 and select
        // joint 0.
        glVertexAttribPointer(
            3, 4, GL_UNSIGNED_BYTE, GL_FALSE, skinStride,
            reinterpret_cast<const void*>(offsetof(engine::SkinInfluence, joints)));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(
            4, 4, GL_FLOAT, GL_FALSE, skinStride,
            reinterpret_cast<const void*>(offsetof(engine::SkinInfluence, weights)));
        buffers.skinned = true;
    }
    // The shader has four morph slots, at attributes 5 to 8, and further targets are ignored.
    // Slots left disabled read zero, so a weight set for a missing target moves nothing.
    const std::size_t targets = std::min<std::size_t>(mesh->morphTargets.size(), 4);
    if (targets > 0) {
        // The targets one after another in one buffer.
        std::vector<glm::vec3> deltas;
        deltas.reserve(targets * mesh->vertices.size());
        for (std::size_t t = 0; t < targets; ++t) {
            const auto& positions = mesh->morphTargets[t].positions;
            deltas.insert(deltas.end(), positions.begin(), positions.end());
            // Gives each target exactly one delta per vertex: a short one is filled up with zeros
            // and a long one is cut. With 100 vertices, a target of 60 deltas gets 40 zeros, and
            // the next target starts at element 100, byte 1200, as the pointer offsets below
            // expect.
            deltas.resize((t + 1) * mesh->vertices.size(), glm::vec3(0.0f));
        }
        glGenBuffers(1, &buffers.morphBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, buffers.morphBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(deltas.size() * sizeof(glm::vec3)),
                     deltas.data(), GL_STATIC_DRAW);
        for (std::size_t t = 0; t < targets; ++t) {
            const auto location = static_cast<GLuint>(5 + t);
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(
                location, 3, GL_FLOAT, GL_FALSE, 0,
                reinterpret_cast<const void*>(t * mesh->vertices.size() * sizeof(glm::vec3)));
        }
    }
    // Unbound so that a later index buffer binding or attribute change cannot alter this mesh's
    // layout by accident.
    glBindVertexArray(0);
    return meshes_.emplace(mesh.get(), buffers).first->second;
}

// Same scheme as PictureTexture, but for pixels already in memory and keyed by the image's
// address. The pointer must not be null; DrawMesh checks it before calling.
unsigned GlRenderer::ImageTexture(const std::shared_ptr<const engine::Image>& image) {
    if (auto it = images_.find(image.get()); it != images_.end()) {
        it->second.lastUsedFrame = frame_;
        return it->second.texture;
    }
    // The upload reads width * height * 4 bytes, so the pixel data has to be exactly that long: a
    // 2 by 2 image needs 16 bytes. An image that fails is not cached, so it is checked again on
    // its next use.
    if (image->width <= 0 || image->height <= 0 ||
        image->rgba.size() !=
            static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4) {
        return white_;
    }
    ImageTextureEntry entry{image, 0, frame_};
    glGenTextures(1, &entry.texture);
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image->width, image->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image->rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Model uvs outside 0 to 1 repeat the image here, while PictureTexture clamps to the edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return images_.emplace(image.get(), entry).first->second.texture;
}

// Sets the state and the scene-wide uniforms that DrawMesh counts on. It has to run again after
// the backdrop's picture is shown, because that step switches the program and turns depth testing
// and blending off.
void GlRenderer::BeginMeshes(const engine::SceneView& scene) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // A material's alpha blends it over what is behind it.
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target keeps its coverage. Half-transparent over
    // opaque gives 0.5 + 1.0 * 0.5 = 1.0; with the colour factors it would be 0.5 * 0.5 + 1.0 *
    // 0.5 = 0.75 and leave a see-through patch in the target.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(meshProgram_);
    glUniform3f(toLightUniform_, scene.toLight.x, scene.toLight.y, scene.toLight.z);
    glUniform3f(cameraPositionUniform_, scene.cameraPosition.x, scene.cameraPosition.y,
                scene.cameraPosition.z);
    glUniform1i(mainTextureUniform_, 0);
    glUniform1i(emissionTextureUniform_, 1);
    // The view applies first and the projection second. glm stores matrices by column, as GL does,
    // so no transpose is asked for.
    const glm::mat4 viewProjection = scene.projection * scene.view;
    glUniformMatrix4fv(viewProjectionUniform_, 1, GL_FALSE, &viewProjection[0][0]);
}

// Draws either the still or the moving meshes, with BeginMeshes called beforehand. Each of the
// three passes scans the whole list, so items of one pass keep the list's order. For an opaque
// wall, an unlit shadow and an opaque figure with joints, in that order, the passes are 1, 2 and
// 0, and order_ becomes 2, 0, 1.
void GlRenderer::DrawMeshes(const engine::SceneView& scene, bool still) {
    // Opaque figures first, then the opaque set behind them, then what blends (shadows,
    // see-through materials) in the list's order: the depth test then skips most of the
    // backdrop's pixels under the figures instead of shading them twice.
    order_.clear();
    for (int pass = 0; pass < 3; ++pass) {
        for (std::size_t i = 0; i < scene.meshes.size(); ++i) {
            const engine::MeshItem& item = scene.meshes[i];
            const bool blends = item.unlit || item.color.a < 1.0f;
            const int itemPass = blends ? 2 : item.joints.empty() ? 1 : 0;
            if (itemPass == pass && item.still == still) {
                order_.push_back(i);
            }
        }
    }
    for (const std::size_t index : order_) {
        DrawMesh(scene.meshes[index]);
    }
}

// Draws one mesh with its material. It changes culling and depth writing where the material needs
// it and puts both back at the end, so the next mesh finds the state BeginMeshes left. Missing
// meshes and meshes without indices are skipped.
void GlRenderer::DrawMesh(const engine::MeshItem& item) {
    if (!item.mesh || item.mesh->indices.empty()) {
        return;
    }
    // A path wins over an image in memory, and with neither the white texel leaves the material's
    // colour as it is.
    auto texture = [this](const std::string& path,
                          const std::shared_ptr<const engine::Image>& image) {
        return !path.empty() ? PictureTexture(path) : image ? ImageTexture(image) : white_;
    };
    // On first use this binds and unbinds vertex arrays, so it has to come before the mesh's own
    // vertex array is bound for drawing.
    MeshBuffers& buffers = BuffersFor(item.mesh);
    // Both halves are needed: weights in the mesh and matrices in the item. When skinned, the
    // shader takes the joint matrices in place of the model matrix, so they must lead to world
    // space by themselves.
    const bool skinned = buffers.skinned && !item.joints.empty();
    glUniformMatrix4fv(modelUniform_, 1, GL_FALSE, &item.model[0][0]);
    glUniform1i(skinnedUniform_, skinned ? 1 : 0);
    if (skinned) {
        // No more than the 64 matrices the shader's array holds are sent; vertices must not refer
        // to joints beyond those supplied.
        glUniformMatrix4fv(jointMatricesUniform_,
                           static_cast<GLsizei>(std::min<std::size_t>(item.joints.size(), 64)),
                           GL_FALSE, &item.joints[0][0][0]);
    }
    glUniform4fv(morphWeightsUniform_, 1, item.morphWeights.data());
    glUniform1i(unlitUniform_, item.unlit ? 1 : 0);
    glUniform4f(colorUniform_, item.color.r, item.color.g, item.color.b, item.color.a);
    // Alpha 1 when an emission picture is bound, so plain surfaces skip sampling it.
    const bool emissionPicture = !item.emissionTexture.empty() || item.emissionImage;
    glUniform4f(emissionUniform_, item.emission.r, item.emission.g, item.emission.b,
                emissionPicture ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture(item.mainTexture, item.mainImage));
    // The unit is switched before the emission texture is looked up, because loading a new picture
    // binds it to the active unit; on unit 0 that would displace the main texture.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, texture(item.emissionTexture, item.emissionImage));
    glActiveTexture(GL_TEXTURE0);
    // Unlit surfaces show from both sides, whatever doubleSided says.
    if (item.doubleSided || item.unlit) {
        glDisable(GL_CULL_FACE);
    }
    // Unlit surfaces are still hidden by what stands in front of them, but leave no depth of their
    // own, so they do not block what is drawn later behind them.
    glDepthMask(item.unlit ? GL_FALSE : GL_TRUE);
    glBindVertexArray(buffers.vertexArray);
    glDrawElements(GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT, nullptr);
    // Besides serving the next mesh, this matters for the next frame: glClear respects the depth
    // mask, and with writing off the depth buffer would keep its old contents.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// Returns true once the still meshes are on screen as a picture, and false if the caller has to
// draw them itself. The key gathers what identifies the still items, along with the camera, the
// clear colour and the size; while it stays the same, the cost is one full-screen triangle.
bool GlRenderer::DrawStillBackdrop(const engine::SceneView& scene, const engine::Color& clear) {
    PictureKey key;
    bool any = false;
    for (const engine::MeshItem& item : scene.meshes) {
        if (item.still) {
            any = true;
            key.Add(item.mesh.get());
            key.Add(item.model);
            key.Add(item.color);
            key.Add(item.emission);
            key.Add(item.mainTexture);
            key.Add(item.mainImage.get());
        }
    }
    // Without a still mesh there is nothing to cache, and this leaves before any GL state has
    // changed.
    if (!any || pictureProgram_ == 0) {
        return false;
    }
    key.Add(scene.view);
    key.Add(scene.projection);
    key.Add(clear);
    key.Add(width_);
    key.Add(height_);
    if (!backdrop_ || key.value != backdropKey_) {
        // The set seen from here changed (or the screen did): draw it once into the picture.
        GLint previous = 0;
        // The frame may be going into a framebuffer other than the window's, so the current one is
        // remembered and bound again in place of assuming 0.
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        if (!backdrop_ || backdrop_->width() != width_ || backdrop_->height() != height_) {
            backdrop_ = std::make_unique<GlRenderTarget>(width_, height_);
        }
        if (!backdrop_->complete()) {
            // Drawn directly then, over the background Draw left uncleared.
            backdrop_.reset();
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
            glClearColor(clear.r, clear.g, clear.b, clear.a);
            glClear(GL_COLOR_BUFFER_BIT);
            return false;
        }
        backdrop_->Bind();
        glViewport(0, 0, width_, height_);
        glClearColor(clear.r, clear.g, clear.b, clear.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        BeginMeshes(scene);
        DrawMeshes(scene, true);
        backdrop_->Resolve();
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        glViewport(0, 0, width_, height_);
        // Stored after the redraw is complete, so a failed attempt does not pass for a valid
        // picture.
        backdropKey_ = key.value;
    }
    // With the depth test off, nothing is written to the depth buffer either. It stays as Draw
    // cleared it, so the moving meshes appear in front of the picture at whatever depth they are.
    // Blending is off so that the picture replaces what is there.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(pictureProgram_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, backdrop_->texture());
    glBindVertexArray(emptyVertexArray_);
    // Vertices 0, 1 and 2 become (-1, -1), (3, -1) and (-1, 3), whose triangle covers the whole
    // clip square. They run counter-clockwise, so the triangle survives the back-face culling that
    // is still on after a redraw.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    return true;
}

void GlRenderer::DrawScene(const engine::SceneView& scene, const engine::Color& clear) {
    if (!scene.present || meshProgram_ == 0) {
        return;
    }
    // A still set (a room the camera does not move in) is drawn once into a picture and
    // shown under the moving meshes, which stand in front of it.
    const bool backdrop = DrawStillBackdrop(scene, clear);
    // Needed even right after a backdrop redraw, as showing the picture has replaced the program
    // and turned off depth testing.
    BeginMeshes(scene);
    if (!backdrop) {
        DrawMeshes(scene, true);
    }
    DrawMeshes(scene, false);
    glBindVertexArray(0);
    // The sprites and the 2D items that follow do not set culling themselves, and flat quads
    // mirrored by a transform would vanish with it on.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    // GL objects are freed inside the predicate because the entry holding their names is gone
    // right afterwards. Still meshes shown through the cached picture are not stamped, so their
    // buffers are dropped in time as well and uploaded again at the next redraw. Frames without a
    // scene return earlier and skip this sweep.
    std::erase_if(meshes_, [this](auto& entry) {
        if (frame_ - entry.second.lastUsedFrame > KeptFrames(120)) {
            DeleteBuffers(entry.second);
            return true;
        }
        return false;
    });
    std::erase_if(images_, [this](auto& entry) {
        if (frame_ - entry.second.lastUsedFrame > KeptFrames(120)) {
            glDeleteTextures(1, &entry.second.texture);
            return true;
        }
        return false;
    });
}

// Draw calls this once for each side of the meshes: a sorting order of -1 belongs to the call with
// underMeshes true, 0 and above to the other. Sprites are painted in list order without depth
// testing. Neighbours with the same texture share one draw call, so the order of the list also
// decides how many calls are made.
void GlRenderer::DrawSprites(const engine::SceneView& scene, bool underMeshes) {
    if (!scene.present || scene.sprites.empty() || spriteProgram_ == 0) {
        return;
    }
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(spriteProgram_);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(spriteVertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVertexBuffer_);
    const glm::mat4 viewProjection = scene.projection * scene.view;
    // No real texture has the name 0, so the first sprite always starts a batch; the flush it
    // triggers finds nothing to draw.
    unsigned batchTexture = 0;
    // Draws the collected vertices and empties the list. The texture is bound here and not when
    // the sprite is met, because PictureTexture may bind a freshly loaded one in between. Two
    // sprites give 120 floats, which is 12 vertices.
    const auto flush = [&] {
        if (spriteVertices_.empty()) {
            return;
        }
        glBindTexture(GL_TEXTURE_2D, batchTexture);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(spriteVertices_.size() * sizeof(float)),
                     spriteVertices_.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0,
                     static_cast<GLsizei>(spriteVertices_.size() / kSpriteVertexFloats));
        spriteVertices_.clear();
    };
    for (const engine::SpriteItem& item : scene.sprites) {
        if ((item.sortingOrder < 0) != underMeshes) {
            continue;
        }
        const unsigned texture = item.texture.empty() ? white_ : PictureTexture(item.texture);
        if (texture != batchTexture) {
            flush();
            batchTexture = texture;
        }
        // Corners are transformed here on the CPU, which lets sprites with different model
        // matrices go into one batch.
        const glm::mat4 mvp = viewProjection * item.model;
        // The unit square's corners with their picture coordinates (v grows downwards).
        const float corners[4][4] = {{-0.5f, -0.5f, item.uvMin.x, item.uvMax.y},
                                     {0.5f, -0.5f, item.uvMax.x, item.uvMax.y},
                                     {0.5f, 0.5f, item.uvMax.x, item.uvMin.y},
                                     {-0.5f, 0.5f, item.uvMin.x, item.uvMin.y}};
        for (const int corner : {0, 1, 2, 0, 2, 3}) {
            const float* c = corners[corner];
            const glm::vec4 clip = mvp * glm::vec4(c[0], c[1], 0.0f, 1.0f);
            spriteVertices_.insert(spriteVertices_.end(),
                                   {clip.x, clip.y, clip.z, clip.w, c[2], c[3], item.color.r,
                                    item.color.g, item.color.b, item.color.a});
        }
    }
    // The loop flushes when the texture changes, so the last batch is still waiting here.
    flush();
}

// Draws one rectangle, with the 2D program, vertex array and buffer already bound by Draw. The
// fill runs clockwise from the top: a point straight to the right has turn atan(1, 0) / 2π = 0.25,
// so a fill of 0.25 keeps the top right quarter. Both fill and round are measured in uv around
// (0.5, 0.5), which makes them fit quads that show the whole picture.
void GlRenderer::Quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                      const engine::Color& color, float fill, unsigned texture, bool round,
                      const glm::mat3& transform) {
    const float c[4] = {color.r, color.g, color.b, color.a};
    // The third coordinate of 1 lets the matrix's translation take effect.
    auto at = [&](float x, float y) { return glm::vec2(transform * glm::vec3(x, y, 1.0f)); };
    const glm::vec2 p00 = at(min.x, min.y), p10 = at(max.x, min.y);
    const glm::vec2 p11 = at(max.x, max.y), p01 = at(min.x, max.y);
    // Two triangles; uv (0,0) at the top-left of the picture, as textures are uploaded.
    const float vertices[6][8] = {
        {p00.x, p00.y, uvMin.x, uvMax.y, c[0], c[1], c[2], c[3]},
        {p10.x, p10.y, uvMax.x, uvMax.y, c[0], c[1], c[2], c[3]},
        {p11.x, p11.y, uvMax.x, uvMin.y, c[0], c[1], c[2], c[3]},
        {p00.x, p00.y, uvMin.x, uvMax.y, c[0], c[1], c[2], c[3]},
        {p11.x, p11.y, uvMax.x, uvMin.y, c[0], c[1], c[2], c[3]},
        {p01.x, p01.y, uvMin.x, uvMin.y, c[0], c[1], c[2], c[3]},
    };
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1f(fillUniform_, fill);
    glUniform1f(roundUniform_, round ? 1.0f : 0.0f);
    glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

// Finds the scale in the transform, gets a texture rendered at that size, places it in the box by
// both alignments and hands it to Quad.
void GlRenderer::Text(const engine::TextItem& text) {
    // Glyphs are drawn at the size they appear, so a scaled text stays sharp.
    const float scale = std::sqrt(std::fabs(glm::determinant(glm::mat2(text.transform))));
    // Scales within 0.001 of 1 count as unscaled, so tiny rounding differences do not affect the
    // glyph size. A scale near zero is treated the same way, which keeps the division below away
    // from zero.
    const bool scaled = std::fabs(scale - 1.0f) > 1e-3f && scale > 1e-3f;
    const TextTexture* texture = TextureFor(text, scaled ? scale : 1.0f);
    if (texture == nullptr) {
        return;
    }
    // The texture is in screen pixels, but Quad applies the transform again, so the size goes back
    // to the text's own units. At scale 2, a texture of 300 by 80 becomes 150 by 40 here and ends
    // up at 300 by 80 on screen.
    const glm::vec2 size =
        glm::vec2(static_cast<float>(texture->width), static_cast<float>(texture->height)) /
        (scaled ? scale : 1.0f);
    const glm::vec2 box = text.max - text.min;
    float x = text.min.x;
    if (text.alignment == engine::TextAlignment::Center) {
        x += (box.x - size.x) * 0.5f;
    } else if (text.alignment == engine::TextAlignment::Right) {
        x += box.x - size.x;
    }
    // Centred unless told otherwise, and y grows upwards. In a box from 100 to 200, a text 40 high
    // starts at 130 when centred, 160 at the top and 100 at the bottom. A text taller than its box
    // sticks out evenly when centred.
    float y = text.min.y + (box.y - size.y) * 0.5f;
    if (text.verticalAlignment == engine::VerticalAlignment::Top) {
        y = text.max.y - size.y;
    } else if (text.verticalAlignment == engine::VerticalAlignment::Bottom) {
        y = text.min.y;
    }
    const bool upright = text.transform == glm::mat3(1.0f);
    // Upright texts sit on whole pixels, so their glyphs stay crisp.
    const glm::vec2 origin = upright ? glm::floor(glm::vec2(x, y)) : glm::vec2(x, y);
    Quad(origin, origin + size, {0, 0}, {1, 1}, text.color, 1.0f, texture->texture, false,
         text.transform);
}

void GlRenderer::Draw(const engine::RenderList& list, int width, int height) {
    Draw(list, PlayArea{0, 0, width, height}, width, height);
}

// Draws the list into an area of the bound framebuffer, with the area's origin at the lower left
// as GL counts it.
void GlRenderer::Draw(const engine::RenderList& list, PlayArea area, int frameWidth,
                      int frameHeight) {
    // Advanced before anything is drawn, so that entries used in this frame carry the current
    // number when the sweeps compare against it.
    ++frame_;
    // At least 1, because the 2D vertex shader divides by this size and the backdrop's target is
    // created with it.
    width_ = std::max(area.width, 1);
    height_ = std::max(area.height, 1);
    // The whole frame takes the clear colour: outside the play area it is the bars' colour.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, std::max(frameWidth, 1), std::max(frameHeight, 1));
    glClearColor(list.clear.r, list.clear.g, list.clear.b, list.clear.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(area.x, area.y, width_, height_);
    if (program_ == 0) {
        return;
    }
    // Sprites of negative order go under the meshes (a still backdrop's picture would cover
    // them; the scenes with sprites have none).
    DrawSprites(list.scene, true);
    DrawScene(list.scene, list.clear);
    DrawSprites(list.scene, false);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(screenUniform_, static_cast<float>(width_), static_cast<float>(height_));
    // The shaders' image samplers are not set anywhere and so keep their initial value of 0, which
    // means their textures have to be on unit 0.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // -1 stands for no clipping and matches the scissor test being off at this point, so unclipped
    // items at the start change no state.
    int currentClip = -1;
    for (std::size_t index = 0; index < list.items.size(); ++index) {
        const engine::DrawItem& item = list.items[index];
        // itemClips may be shorter than the item list; items beyond its end are not clipped.
        const int clip = index < list.itemClips.size() ? list.itemClips[index] : -1;
        if (clip != currentClip) {
            currentClip = clip;
            if (clip < 0 || static_cast<std::size_t>(clip) >= list.clips.size()) {
                glDisable(GL_SCISSOR_TEST);
            } else {
                const engine::ClipRect& box = list.clips[static_cast<std::size_t>(clip)];
                glEnable(GL_SCISSOR_TEST);
                // Scissor boxes are in framebuffer pixels and ignore the viewport, so the area's
                // origin has to be added: with the area at x = 100, a clip starting at 10.4 begins
                // at pixel 110.
                glScissor(area.x + static_cast<GLint>(std::floor(box.min.x)),
                          area.y + static_cast<GLint>(std::floor(box.min.y)),
                          static_cast<GLsizei>(std::ceil(box.max.x - box.min.x)),
                          static_cast<GLsizei>(std::ceil(box.max.y - box.min.y)));
            }
        }
        if (const auto* quad = std::get_if<engine::QuadItem>(&item)) {
            // A runtime texture goes before a path, and a quad with neither is filled with its
            // plain colour.
            const unsigned texture = quad->runtimeTexture
                                         ? runtimeTextures_.TextureFor(quad->runtimeTexture, white_)
                                     : quad->texture.empty() ? white_
                                                             : PictureTexture(quad->texture);
            Quad(quad->min, quad->max, quad->uvMin, quad->uvMax, quad->color, quad->fill, texture,
                 quad->round, quad->transform);
        } else if (const auto* text = std::get_if<engine::TextItem>(&item)) {
            Text(*text);
        }
    }
    // A scissor left on would also limit clears and blits made after this call.
    glDisable(GL_SCISSOR_TEST);
    runtimeTextures_.Sweep();
    // Texts not drawn for a while are let go.
    std::erase_if(texts_, [this](auto& entry) {
        if (frame_ - entry.second.lastUsedFrame > KeptFrames(120)) {
            glDeleteTextures(1, &entry.second.texture);
            return true;
        }
        return false;
    });
    // So are pictures, which come back from their files, after a longer while: kept for good,
    // every scene visited would stay in memory, and each downloaded picture (a new file each
    // time) would add to it.
    std::erase_if(pictures_, [this](auto& entry) {
        // Entries that point to white_ stay: deleting them would take away the texel shared by
        // everything untextured, and would have the unreadable file tried and logged again.
        if (entry.second.texture != white_ &&
            frame_ - entry.second.lastUsedFrame > KeptFrames(kPictureFrames)) {
            glDeleteTextures(1, &entry.second.texture);
            return true;
        }
        return false;
    });
}

// Reads a rectangle of the bound read framebuffer and returns it as tightly packed RGB with the
// bottom row first. It goes through RGBA because that is the byte format OpenGL ES guarantees for
// reading ordinary colour buffers.
std::vector<std::uint8_t> GlRenderer::ReadPixels(int x, int y, int width, int height) const {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GLint readFramebuffer = 0;
    GLint samples = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    if (readFramebuffer != 0 && samples > 0) {
        // A multisampled target cannot be read directly: resolve the rectangle first (a
        // resolving blit keeps its coordinates, so the copy is as large as the rectangle's
        // far corner).
        GLuint resolved = 0, colour = 0;
        glGenFramebuffers(1, &resolved);
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        // For x = 10 and a width of 100 the copy is 110 wide, since the blit writes to the same
        // coordinates it reads from.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, x + width, y + height);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  colour);
        glBlitFramebuffer(x, y, x + width, y + height, x, y, x + width, y + height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved);
        glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        // GL_FRAMEBUFFER sets the read and the draw binding together, so both are on the former
        // read framebuffer afterwards.
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
        glDeleteRenderbuffers(1, &colour);
        glDeleteFramebuffers(1, &resolved);
    } else {
        glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width * height * 3));
    // Drops the alpha byte of each pixel: pixel 2 copies bytes 8 to 10 into bytes 6 to 8.
    for (std::size_t i = 0, n = static_cast<std::size_t>(width * height); i < n; ++i) {
        rgb[i * 3] = rgba[i * 4];
        rgb[i * 3 + 1] = rgba[i * 4 + 1];
        rgb[i * 3 + 2] = rgba[i * 4 + 2];
    }
    return rgb;
}

// Writes the lower left width by height pixels of the bound framebuffer as a PNG. Returns false,
// after logging, if the file cannot be written.
bool GlRenderer::SaveScreenshot(const std::filesystem::path& file, int width, int height) const {
    const std::vector<std::uint8_t> bottomUp = ReadPixels(0, 0, width, height);
    std::vector<std::uint8_t> topDown(bottomUp.size());
    const auto row = static_cast<std::size_t>(width * 3);
    for (int y = 0; y < height; ++y) {
        // GL's first row is the bottom one and a PNG's is the top one, so the rows are turned
        // over: with a height of 3, row 0 goes to row 2, row 1 stays and row 2 goes to row 0.
        std::copy_n(
            bottomUp.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row), row,
            topDown.begin() +
                static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * row));
    }
    if (stbi_write_png(file.c_str(), width, height, 3, topDown.data(), static_cast<int>(row)) ==
        0) {
        engine::log::Error("Screenshot " + file.string() + " cannot be written");
        return false;
    }
    return true;
}

}  // namespace desktop
