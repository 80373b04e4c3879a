/*
 * Reads a glTF model, text or binary, from memory or disk into the engine's Model. LoadModelCached
 * calls LoadModelFile, which reads the bytes and hands them to ParseGltf; there tinygltf parses
 * them and Converter copies the result over, using Reader for data held in buffers. Indices,
 * counts and sizes are checked before use, and the first failure stops the load with a reason in
 * words. A caller gets a complete model or none.
 */
#include "engine/model/gltf_loader.h"

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <stb/stb_image.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <map>
#include <system_error>

#include "engine/log.h"

namespace engine {
namespace {

namespace tg = tinygltf;

// Far beyond any character, well inside what memory and the GPU take.
constexpr std::size_t kMaxNodes = 4096;
constexpr std::size_t kMaxMeshes = 1024;
// Counted per mesh, whereas the vertex limit below applies to each primitive.
constexpr std::size_t kMaxPrimitives = 64;
constexpr std::size_t kMaxVertices = 1u << 20;
// Also the limit on the elements of any accessor, 4194304, which keeps the size arithmetic in
// Reader::Access small.
constexpr std::size_t kMaxIndices = 1u << 22;
constexpr std::size_t kMaxClips = 512;
constexpr std::size_t kMaxChannels = 4096;
constexpr std::size_t kMaxKeys = 1u << 20;
// Limits the number of images as well as materials.
constexpr std::size_t kMaxMaterials = 256;
constexpr int kMaxImageSide = 4096;

// Called by tinygltf for each image it finds. Whatever the file's channel count, the result is
// 8-bit RGBA, the layout that Converter::Images expects.
bool DecodeImage(tg::Image* image, const int index, std::string* error, std::string*, int, int,
                 const unsigned char* bytes, int size, void*) {
    int width = 0, height = 0, channels = 0;
    // Only the header is read here, so an oversized picture is refused before memory for its
    // pixels is taken. At the limit of 4096 by 4096 the decoded pixels take 64 MiB.
    if (size <= 0 || stbi_info_from_memory(bytes, size, &width, &height, &channels) == 0) {
        *error = "image " + std::to_string(index) + " is not a PNG or JPEG picture";
        return false;
    }
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
        *error = "image " + std::to_string(index) + " is " + std::to_string(width) + "x" +
                 std::to_string(height) + " pixels";
        return false;
    }
    unsigned char* pixels = stbi_load_from_memory(bytes, size, &width, &height, &channels, 4);
    if (pixels == nullptr) {
        *error = "image " + std::to_string(index) + " cannot be decoded";
        return false;
    }
    // These fields must describe the forced four channels, not the count in the local variable
    // channels, which stb sets to what the file holds.
    image->width = width;
    image->height = height;
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->image.assign(
        pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // The pixels were copied above; stb's own buffer has to be released by the caller.
    stbi_image_free(pixels);
    return true;
}

// This and the next three functions stand in for tinygltf's file access, so parsing touches no
// disk: a model has to carry its buffers and images inside itself, and a reference to another file
// fails with a message.
bool NoFile(const std::string&, void*) {
    return false;
}
std::string SamePath(const std::string& path, void*) {
    return path;
}
bool ReadNoFile(std::vector<unsigned char>*, std::string* error, const std::string& path, void*) {
    *error = "external file \"" + path + "\" is not read";
    return false;
}
bool WriteNoFile(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
    return false;
}

// A file's number as a float; a value a float cannot hold reads as 0.
float Narrow(double value) {
    // The range is tested before the cast, because converting a double outside float's range is
    // undefined. For example 1e300 gives 0.
    return std::isfinite(value) && std::fabs(value) <= static_cast<double>(FLT_MAX)
               ? static_cast<float>(value)
               : 0.0f;
}

glm::vec3 Vec3(const std::vector<double>& v) {
    return {Narrow(v[0]), Narrow(v[1]), Narrow(v[2])};
}

// Linear colour factors (as glTF stores them) to the display values the renderer works in.
float ToDisplay(double linear) {
    // A value that is not finite becomes 0 before the clamp, as NaN has no place in an ordered
    // range. A linear 0.5 comes out as about 0.73, and factors above 1 end at 1.
    const double clamped = std::clamp(std::isfinite(linear) ? linear : 0.0, 0.0, 1.0);
    return static_cast<float>(std::pow(clamped, 1.0 / 2.2));
}

// An accessor checked against its buffer view and buffer: every element lies inside both.
struct View {
    const std::uint8_t* data = nullptr;
    std::size_t count = 0;
    // Bytes from the start of one element to the start of the next; larger than the element when
    // attributes are interleaved.
    std::size_t stride = 0;
    int componentType = 0;
    int components = 0;
    bool normalized = false;
};

// Copies accessor data into plain arrays. Access checks where the data lies, then Floats or
// Integers checks its shape and converts it. It keeps a reference to the parsed file, which must
// outlive it.
class Reader {
  public:
    explicit Reader(const tg::Model& gltf) : gltf_(gltf) {}

    std::string error;

    // Keeps the first reason, which is the closest to the cause, and always returns false so that
    // a caller can fail in a single return statement.
    bool Fail(std::string reason) {
        if (error.empty()) {
            error = std::move(reason);
        }
        return false;
    }

    // Follows the accessor to its buffer view and on to its buffer, checking each index before it
    // is used. The view is filled only at the end, so after a failure it must not be read.
    bool Access(int index, const std::string& what, View& view) {
        if (index < 0 || static_cast<std::size_t>(index) >= gltf_.accessors.size()) {
            return Fail(what + ": accessor " + std::to_string(index) + " does not exist");
        }
        const tg::Accessor& accessor = gltf_.accessors[static_cast<std::size_t>(index)];
        const std::string name = what + ": accessor " + std::to_string(index);
        if (accessor.sparse.isSparse) {
            return Fail(name + " is sparse, which is not read");
        }
        if (accessor.bufferView < 0 ||
            static_cast<std::size_t>(accessor.bufferView) >= gltf_.bufferViews.size()) {
            return Fail(name + " has no buffer view in range");
        }
        const tg::BufferView& bufferView =
            gltf_.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
        if (bufferView.buffer < 0 ||
            static_cast<std::size_t>(bufferView.buffer) >= gltf_.buffers.size()) {
            return Fail(name + " has no buffer in range");
        }
        const std::vector<unsigned char>& buffer =
            gltf_.buffers[static_cast<std::size_t>(bufferView.buffer)].data;
        const int componentSize =
            tg::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
        const int components =
            tg::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
        if (componentSize <= 0 || components <= 0) {
            return Fail(name + " has an unknown component type");
        }
        const std::size_t element =
            static_cast<std::size_t>(componentSize) * static_cast<std::size_t>(components);
        // A stride of 0 means tightly packed elements: three floats then give a stride of 12. A
        // stride smaller than the element would make neighbours overlap and is refused below.
        const std::size_t stride = bufferView.byteStride != 0 ? bufferView.byteStride : element;
        if (stride < element || stride > 252) {
            return Fail(name + " has a stride of " + std::to_string(stride) + " bytes");
        }
        // Refusing 0 keeps count - 1 below from wrapping around, and lets later code take the
        // first and last value without testing for an empty array.
        if (accessor.count == 0 || accessor.count > kMaxIndices) {
            return Fail(name + " holds " + std::to_string(accessor.count) + " elements");
        }
        // Sizes are bounded by the file's (32 MiB) before they are multiplied.
        if (bufferView.byteOffset > buffer.size() || bufferView.byteLength > buffer.size() ||
            bufferView.byteOffset + bufferView.byteLength > buffer.size() ||
            accessor.byteOffset > bufferView.byteLength) {
            return Fail(name + ": its buffer view lies outside the buffer");
        }
        // The last element needs no padding after it: three elements of 12 bytes at a stride of 16
        // take 16 * 2 + 12 = 44 bytes, not 48. With the stride at most 252 and the count limited,
        // the product stays near 1 GiB at most.
        const std::size_t span = stride * (accessor.count - 1) + element;
        if (accessor.byteOffset + span > bufferView.byteLength) {
            return Fail(name + " reaches past the end of its buffer view");
        }
        view.data = buffer.data() + bufferView.byteOffset + accessor.byteOffset;
        view.count = accessor.count;
        view.stride = stride;
        view.componentType = accessor.componentType;
        view.components = components;
        view.normalized = accessor.normalized;
        return true;
    }

    // Floats, `width` per element: float data, or normalised integers where glTF allows them.
    bool Floats(int index, const std::string& what, int width, std::vector<float>& out,
                std::size_t expectedCount = 0) {
        View view;
        if (!Access(index, what, view)) {
            return false;
        }
        if (view.components != width) {
            return Fail(what + ": accessor " + std::to_string(index) + " has " +
                        std::to_string(view.components) + " components, not " +
                        std::to_string(width));
        }
        // An expectedCount of 0 means any count will do; callers pass a number when the data must
        // match another array, such as one normal per position.
        if (expectedCount != 0 && view.count != expectedCount) {
            return Fail(what + ": accessor " + std::to_string(index) + " holds " +
                        std::to_string(view.count) + " elements, not " +
                        std::to_string(expectedCount));
        }
        // The output is packed without gaps whatever the stride of the source, so element i starts
        // at i * width.
        out.resize(view.count * static_cast<std::size_t>(width));
        for (std::size_t i = 0; i < view.count; ++i) {
            const std::uint8_t* element = view.data + i * view.stride;
            for (int c = 0; c < width; ++c) {
                float value = 0.0f;
                switch (view.componentType) {
                    case TINYGLTF_COMPONENT_TYPE_FLOAT:
                        // Copied rather than read through a float pointer, because the element may
                        // lie at an address not aligned for a float.
                        std::memcpy(&value, element + c * 4, 4);
                        break;
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                        value = static_cast<float>(element[c]) / 255.0f;
                        break;
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                        std::uint16_t v = 0;
                        std::memcpy(&v, element + c * 2, 2);
                        value = static_cast<float>(v) / 65535.0f;
                        break;
                    }
                    case TINYGLTF_COMPONENT_TYPE_BYTE:
                        // Signed bytes run from -128 to 127, so -128 / 127 falls just below -1 and
                        // is raised to -1. Signed shorts get the same treatment below.
                        value = std::max(
                            static_cast<float>(static_cast<std::int8_t>(element[c])) / 127.0f,
                            -1.0f);
                        break;
                    case TINYGLTF_COMPONENT_TYPE_SHORT: {
                        std::int16_t v = 0;
                        std::memcpy(&v, element + c * 2, 2);
                        value = std::max(static_cast<float>(v) / 32767.0f, -1.0f);
                        break;
                    }
                    default:
                        return Fail(what + ": accessor " + std::to_string(index) +
                                    " is not made of floats");
                }
                // Infinities and NaN stop here, so the code that takes these arrays can compare
                // and add without testing for them.
                if (!std::isfinite(value)) {
                    return Fail(what + ": accessor " + std::to_string(index) +
                                " holds a value that is not a number");
                }
                out[i * static_cast<std::size_t>(width) + static_cast<std::size_t>(c)] = value;
            }
        }
        return true;
    }

    // Unsigned integers, `width` per element (indices, joints).
    bool Integers(int index, const std::string& what, int width, std::vector<std::uint32_t>& out,
                  std::size_t expectedCount = 0) {
        View view;
        if (!Access(index, what, view)) {
            return false;
        }
        // One message covers both a wrong width and a wrong count; Floats tells them apart.
        if (view.components != width || (expectedCount != 0 && view.count != expectedCount)) {
            return Fail(what + ": accessor " + std::to_string(index) + " has the wrong shape");
        }
        out.resize(view.count * static_cast<std::size_t>(width));
        for (std::size_t i = 0; i < view.count; ++i) {
            const std::uint8_t* element = view.data + i * view.stride;
            for (int c = 0; c < width; ++c) {
                // Narrower types are widened without scaling, since these are indices and not
                // fractions: a byte of 255 stays 255.
                std::uint32_t value = 0;
                switch (view.componentType) {
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                        value = element[c];
                        break;
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                        std::uint16_t v = 0;
                        std::memcpy(&v, element + c * 2, 2);
                        value = v;
                        break;
                    }
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                        std::memcpy(&value, element + c * 4, 4);
                        break;
                    default:
                        return Fail(what + ": accessor " + std::to_string(index) +
                                    " is not made of unsigned integers");
                }
                out[i * static_cast<std::size_t>(width) + static_cast<std::size_t>(c)] = value;
            }
        }
        return true;
    }

  private:
    const tg::Model& gltf_;
};

bool InRange(int index, std::size_t size) {
    // The sign is tested first, because -1, used in glTF data here for an absent reference, would
    // turn into a huge number when cast.
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

// Builds the Model part by part from the parsed file. File indices are kept as they are, so each
// list must be filled in the file's order with no entry left out. Both the parsed file and the
// target model are held by reference and must outlive it.
class Converter {
  public:
    Converter(const tg::Model& gltf, Model& model) : gltf_(gltf), model_(model), reader_(gltf) {}

    // Returns an empty string on success and the reason otherwise. After a failure the model may
    // be partly filled and has to be dropped.
    std::string Run() {
        if (gltf_.nodes.size() > kMaxNodes || gltf_.meshes.size() > kMaxMeshes ||
            gltf_.animations.size() > kMaxClips || gltf_.materials.size() > kMaxMaterials ||
            gltf_.images.size() > kMaxMaterials || gltf_.skins.size() > kMaxNodes) {
            return "it holds " + std::to_string(gltf_.nodes.size()) + " nodes, " +
                   std::to_string(gltf_.meshes.size()) + " meshes, " +
                   std::to_string(gltf_.animations.size()) + " animations and " +
                   std::to_string(gltf_.materials.size()) + " materials, beyond what is read";
        }
        // The order matters: materials look up images, meshes check material indices, nodes check
        // mesh indices, skins check nodes against the joints that meshes use, and animations need
        // both nodes and the number of morph weights. The first step to fail stops the rest.
        if (!Images() || !Materials() || !Meshes() || !Nodes() || !Skins() || !Animations()) {
            return reader_.error;
        }
        return {};
    }

  private:
    bool Fail(std::string reason) { return reader_.Fail(std::move(reason)); }

    bool Images() {
        for (const tg::Image& source : gltf_.images) {
            auto image = std::make_shared<Image>();
            image->name = source.name;
            // An image the parser listed but did not decode has no size or no pixels and is caught
            // here. The factor 4 matches the RGBA layout set by DecodeImage.
            if (source.width <= 0 || source.height <= 0 ||
                source.image.size() != static_cast<std::size_t>(source.width) *
                                           static_cast<std::size_t>(source.height) * 4) {
                return Fail("image \"" + source.name + "\" has no pixels");
            }
            image->width = source.width;
            image->height = source.height;
            image->rgba = source.image;
            images_.push_back(std::move(image));
        }
        return true;
    }

    // A negative index means the material has no such texture: that succeeds and leaves out
    // untouched. Otherwise the texture leads to its image, which materials share by pointer
    // instead of copying the pixels.
    bool Texture(int index, std::shared_ptr<const Image>& out, const std::string& what) {
        if (index < 0) {
            return true;
        }
        if (!InRange(index, gltf_.textures.size())) {
            return Fail(what + ": texture " + std::to_string(index) + " does not exist");
        }
        const int source = gltf_.textures[static_cast<std::size_t>(index)].source;
        // Checked against the images already converted, which is why Images has to run first.
        if (!InRange(source, images_.size())) {
            return Fail(what + ": texture " + std::to_string(index) + " has no image");
        }
        out = images_[static_cast<std::size_t>(source)];
        return true;
    }

    bool Materials() {
        for (const tg::Material& source : gltf_.materials) {
            ModelMaterial material;
            material.name = source.name;
            const auto& factor = source.pbrMetallicRoughness.baseColorFactor;
            // Only the three colour parts are converted for display; alpha is a coverage value and
            // is merely clamped. A factor list of another length leaves the material's default.
            if (factor.size() == 4) {
                material.baseColor = {ToDisplay(factor[0]), ToDisplay(factor[1]),
                                      ToDisplay(factor[2]),
                                      std::clamp(Narrow(factor[3]), 0.0f, 1.0f)};
            }
            if (source.emissiveFactor.size() == 3) {
                material.emissive = {ToDisplay(source.emissiveFactor[0]),
                                     ToDisplay(source.emissiveFactor[1]),
                                     ToDisplay(source.emissiveFactor[2]), 1.0f};
            }
            const std::string what = "material \"" + source.name + "\"";
            if (!Texture(source.pbrMetallicRoughness.baseColorTexture.index,
                         material.baseColorTexture, what) ||
                !Texture(source.emissiveTexture.index, material.emissiveTexture, what)) {
                return false;
            }
            material.doubleSided = source.doubleSided;
            model_.materials.push_back(std::move(material));
        }
        return true;
    }

    // Converts one primitive into a Mesh of its own and adds it to mesh. The position count sets
    // the number of vertices, and every other attribute must match it. The mesh's name and target
    // names must be filled in before the call.
    bool Primitive(const tg::Primitive& source, const std::string& what, ModelMesh& mesh) {
        // A mode of -1 means the file gave none, which is read as triangles. A skipped primitive
        // adds nothing, so positions in mesh.primitives can differ from those in the file.
        if (source.mode != -1 && source.mode != TINYGLTF_MODE_TRIANGLES) {
            return true;  // points and lines are not drawn
        }
        auto out = std::make_shared<Mesh>();
        out->name = mesh.name;
        // Gives the accessor index of a named attribute, or -1 when the primitive lacks it.
        auto attribute = [&source](const char* name) {
            auto it = source.attributes.find(name);
            return it == source.attributes.end() ? -1 : it->second;
        };
        std::vector<float> positions;
        if (attribute("POSITION") < 0) {
            return Fail(what + " has no positions");
        }
        if (!reader_.Floats(attribute("POSITION"), what + " positions", 3, positions)) {
            return false;
        }
        const std::size_t count = positions.size() / 3;
        if (count > kMaxVertices) {
            return Fail(what + " has " + std::to_string(count) + " vertices");
        }
        out->vertices.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            out->vertices[i].position = glm::make_vec3(&positions[i * 3]);
        }
        // Scratch space reused by the attributes below; each Floats call resizes and refills it.
        std::vector<float> values;
        const bool hasNormals = attribute("NORMAL") >= 0;
        if (hasNormals) {
            if (!reader_.Floats(attribute("NORMAL"), what + " normals", 3, values, count)) {
                return false;
            }
            for (std::size_t i = 0; i < count; ++i) {
                out->vertices[i].normal = glm::make_vec3(&values[i * 3]);
            }
        }
        if (attribute("TEXCOORD_0") >= 0) {
            if (!reader_.Floats(attribute("TEXCOORD_0"), what + " uv", 2, values, count)) {
                return false;
            }
            for (std::size_t i = 0; i < count; ++i) {
                out->vertices[i].uv = glm::make_vec2(&values[i * 2]);
            }
        }
        // True when exactly one of the two is present; neither is of use without the other.
        if ((attribute("JOINTS_0") >= 0) != (attribute("WEIGHTS_0") >= 0)) {
            return Fail(what + " has joints without weights or weights without joints");
        }
        if (attribute("JOINTS_0") >= 0) {
            std::vector<std::uint32_t> joints;
            if (!reader_.Integers(attribute("JOINTS_0"), what + " joints", 4, joints, count) ||
                !reader_.Floats(attribute("WEIGHTS_0"), what + " weights", 4, values, count)) {
                return false;
            }
            out->skin.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                SkinInfluence& influence = out->skin[i];
                // Negative weights count as 0, so they cannot cancel others in the sum.
                glm::vec4 weights = glm::max(glm::make_vec4(&values[i * 4]), glm::vec4(0.0f));
                for (int j = 0; j < 4; ++j) {
                    const std::uint32_t joint = joints[i * 4 + static_cast<std::size_t>(j)];
                    // Tested before the joint number is narrowed to a byte below, which would
                    // otherwise silently wrap: 256 would become 0.
                    if (joint >= static_cast<std::uint32_t>(Model::kMaxJoints)) {
                        return Fail(what + " names joint " + std::to_string(joint) +
                                    ", more than " + std::to_string(Model::kMaxJoints));
                    }
                    influence.joints[static_cast<std::size_t>(j)] =
                        static_cast<std::uint8_t>(joint);
                    // Joints with no weight do not raise the maximum: joints 5 and 9 with weights
                    // 1 and 0 leave it at 5.
                    maxJoint_ =
                        std::max(maxJoint_, weights[j] > 0.0f ? static_cast<int>(joint) : 0);
                }
                // Weights are scaled to add up to 1: 2, 1, 1, 0 has the sum 4 and becomes 0.5,
                // 0.25, 0.25, 0.
                const float sum = weights.x + weights.y + weights.z + weights.w;
                influence.weights = sum > 1e-6f ? weights / sum : glm::vec4(1.0f, 0.0f, 0.0f, 0.0f);
            }
        }
        if (source.indices >= 0) {
            std::vector<std::uint32_t> indices;
            if (!reader_.Integers(source.indices, what + " indices", 1, indices)) {
                return false;
            }
            // The normal calculation below uses these indices to reach into the vertices without
            // further checks, so each must be tested here.
            for (std::uint32_t index : indices) {
                if (index >= count) {
                    return Fail(what + " has index " + std::to_string(index) + " of " +
                                std::to_string(count) + " vertices");
                }
            }
            out->indices = std::move(indices);
        } else {
            // Without an index list the vertices are taken in order, three to a triangle, so
            // numbering them 0, 1, 2 and on gives the same triangles.
            out->indices.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                out->indices[i] = static_cast<std::uint32_t>(i);
            }
        }
        // Drops a trailing incomplete triangle: 8 indices become 6. The loop below relies on whole
        // groups of three.
        out->indices.resize(out->indices.size() / 3 * 3);
        if (!hasNormals) {
            for (std::size_t t = 0; t < out->indices.size(); t += 3) {
                MeshVertex* v[3] = {&out->vertices[out->indices[t]],
                                    &out->vertices[out->indices[t + 1]],
                                    &out->vertices[out->indices[t + 2]]};
                // The cross product is as long as twice the triangle's area, so larger faces pull
                // a shared vertex's normal further. For corners (0,0,0), (1,0,0) and (0,1,0) it is
                // (0,0,1), which makes counter-clockwise the front.
                const glm::vec3 face =
                    glm::cross(v[1]->position - v[0]->position, v[2]->position - v[0]->position);
                for (MeshVertex* vertex : v) {
                    vertex->normal += face;
                }
            }
            for (MeshVertex& vertex : out->vertices) {
                const float length = glm::length(vertex.normal);
                // A sum too short to give a direction is replaced by straight up instead of being
                // divided by nearly 0.
                vertex.normal = length > 1e-12f ? vertex.normal / length : glm::vec3(0, 1, 0);
            }
        }
        if (source.targets.size() > static_cast<std::size_t>(Model::kMaxMorphTargets)) {
            return Fail(what + " has " + std::to_string(source.targets.size()) +
                        " morph targets, more than " + std::to_string(Model::kMaxMorphTargets));
        }
        for (std::size_t t = 0; t < source.targets.size(); ++t) {
            MorphTarget target;
            // Names are matched by position, and a target past the end of the name list gets an
            // empty name.
            target.name = t < mesh.targetNames.size() ? mesh.targetNames[t] : std::string();
            // Starts as no movement at all. A target without positions stays that way and still
            // takes its place, so later targets keep the index that weights refer to.
            target.positions.assign(count, glm::vec3(0.0f));
            auto it = source.targets[t].find("POSITION");
            if (it != source.targets[t].end()) {
                if (!reader_.Floats(it->second, what + " morph target", 3, values, count)) {
                    return false;
                }
                for (std::size_t i = 0; i < count; ++i) {
                    target.positions[i] = glm::make_vec3(&values[i * 3]);
                }
            }
            out->morphTargets.push_back(std::move(target));
        }
        // A negative material is passed on unchanged as "none"; any other has to exist in the list
        // built by Materials.
        if (source.material >= 0 && !InRange(source.material, model_.materials.size())) {
            return Fail(what + " names material " + std::to_string(source.material) +
                        ", which does not exist");
        }
        mesh.primitives.push_back({std::move(out), source.material});
        return true;
    }

    bool Meshes() {
        for (const tg::Mesh& source : gltf_.meshes) {
            ModelMesh mesh;
            mesh.name = source.name;
            for (double weight : source.weights) {
                mesh.weights.push_back(Narrow(weight));
            }
            // Target names are not a core glTF field but a common convention in a mesh's extras.
            // They are read before the primitives, because Primitive copies them into each target.
            if (source.extras.Has("targetNames") && source.extras.Get("targetNames").IsArray()) {
                const tg::Value& names = source.extras.Get("targetNames");
                for (std::size_t i = 0; i < names.ArrayLen() && i < 64; ++i) {
                    const tg::Value& entry = names.Get(static_cast<int>(i));
                    // An entry that is not text becomes an empty name instead of being skipped, so
                    // the names after it stay lined up with their targets.
                    mesh.targetNames.push_back(entry.IsString() ? entry.Get<std::string>() : "");
                }
            }
            if (source.primitives.size() > kMaxPrimitives) {
                return Fail("mesh \"" + source.name + "\" has " +
                            std::to_string(source.primitives.size()) + " primitives");
            }
            // -1 until the first primitive has been seen. All primitives of a mesh share one list
            // of weights, so 2 targets in one and 0 in the next is refused. Primitives that are
            // not drawn count too.
            int targets = -1;
            for (std::size_t p = 0; p < source.primitives.size(); ++p) {
                const std::string what =
                    "mesh \"" + source.name + "\" primitive " + std::to_string(p);
                if (!Primitive(source.primitives[p], what, mesh)) {
                    return false;
                }
                const int here = static_cast<int>(source.primitives[p].targets.size());
                if (targets >= 0 && here != targets) {
                    return Fail("mesh \"" + source.name +
                                "\" has primitives with different numbers of morph targets");
                }
                targets = here;
            }
            // Leaves exactly one weight per target: with 3 targets, a file weight list of 0.5
            // becomes 0.5, 0, 0, and surplus weights are cut. Animations takes the width of a
            // weights channel from this size.
            mesh.weights.resize(static_cast<std::size_t>(std::max(targets, 0)), 0.0f);
            // Stored per mesh and then reset, so that one mesh's joints do not count against the
            // next. Skins compares the value with the skin each node pairs with the mesh.
            meshMaxJoint_.push_back(maxJoint_);
            maxJoint_ = 0;
            model_.meshes.push_back(std::move(mesh));
        }
        return true;
    }

    // Copies transforms and links, then proves that the nodes form trees and collects the roots.
    // Code that walks children or parents can therefore rely on reaching an end.
    bool Nodes() {
        const std::size_t count = gltf_.nodes.size();
        // All nodes exist before the loop, because a parent may come before its child and writes
        // the child's parent at once. When the child's own turn comes, that link is left alone.
        model_.nodes.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const tg::Node& source = gltf_.nodes[i];
            ModelNode& node = model_.nodes[i];
            node.name = source.name.empty() ? "Node" + std::to_string(i) : source.name;
            // The matrix is split into translation, rotation and scale, the form the model stores;
            // skew and perspective are discarded. If it cannot be split, the node keeps its
            // defaults. Separate values given by the file are applied afterwards and win.
            if (source.matrix.size() == 16) {
                float values[16];
                std::transform(source.matrix.begin(), source.matrix.end(), values, Narrow);
                glm::vec3 skew, translation, scale;
                glm::vec4 perspective;
                glm::quat rotation;
                if (glm::decompose(glm::make_mat4(values), scale, rotation, translation, skew,
                                   perspective)) {
                    node.translation = translation;
                    node.rotation = rotation;
                    node.scale = scale;
                }
            }
            if (source.translation.size() == 3) {
                node.translation = Vec3(source.translation);
            }
            if (source.rotation.size() == 4) {
                const auto& r = source.rotation;
                // glTF stores a quaternion as x, y, z, w, while this constructor takes w first.
                const glm::quat q(Narrow(r[3]), Narrow(r[0]), Narrow(r[1]), Narrow(r[2]));
                const float length = glm::length(q);
                // Brought to unit length so that it is a pure rotation. A zero length, or one that
                // overflowed while squaring large parts, gives no direction and becomes the
                // identity.
                node.rotation =
                    length > 1e-12f && std::isfinite(length) ? q / length : glm::quat(1, 0, 0, 0);
            }
            if (source.scale.size() == 3) {
                node.scale = Vec3(source.scale);
            }
            const std::string what = "node \"" + node.name + "\"";
            if (source.mesh >= 0 && !InRange(source.mesh, model_.meshes.size())) {
                return Fail(what + " names mesh " + std::to_string(source.mesh));
            }
            // A skin needs a mesh on the same node, because Skins later uses node.mesh as an index
            // for every node with a skin.
            if (source.skin >= 0 &&
                (!InRange(source.skin, gltf_.skins.size()) || source.mesh < 0)) {
                return Fail(what + " names skin " + std::to_string(source.skin) +
                            " that does not exist or has no mesh");
            }
            node.mesh = source.mesh;
            node.skin = source.skin;
            for (int child : source.children) {
                if (!InRange(child, count) || static_cast<std::size_t>(child) == i) {
                    return Fail(what + " has child " + std::to_string(child));
                }
                ModelNode& target = model_.nodes[static_cast<std::size_t>(child)];
                // Also catches a child listed twice by the same node, as the first listing has
                // already set its parent.
                if (target.parent >= 0) {
                    return Fail("node " + std::to_string(child) + " has two parents");
                }
                target.parent = static_cast<int>(i);
                node.children.push_back(child);
            }
        }
        // One parent each leaves only loops to rule out: every chain must reach a root.
        for (std::size_t i = 0; i < count; ++i) {
            int at = static_cast<int>(i);
            std::size_t steps = 0;
            // A chain without a loop holds at most count nodes, so it reaches -1 within count
            // steps. With 3 nodes, a walk still on a node after 4 steps must be going round.
            while (at >= 0 && steps <= count) {
                at = model_.nodes[static_cast<std::size_t>(at)].parent;
                ++steps;
            }
            if (at >= 0) {
                return Fail("the node tree has a loop through node " + std::to_string(i));
            }
        }
        // A file that names no default scene gets its first one.
        const int sceneIndex = gltf_.defaultScene >= 0 ? gltf_.defaultScene : 0;
        if (InRange(sceneIndex, gltf_.scenes.size())) {
            for (int root : gltf_.scenes[static_cast<std::size_t>(sceneIndex)].nodes) {
                // A node with a parent is refused as a root, since it would then be reached twice,
                // once from the scene and once through its parent.
                if (!InRange(root, count) ||
                    model_.nodes[static_cast<std::size_t>(root)].parent >= 0) {
                    return Fail("the scene names node " + std::to_string(root) +
                                ", which is not a root");
                }
                model_.roots.push_back(root);
            }
        } else {
            // With no such scene, every node without a parent becomes a root, so nothing in the
            // file is left out.
            for (std::size_t i = 0; i < count; ++i) {
                if (model_.nodes[i].parent < 0) {
                    model_.roots.push_back(static_cast<int>(i));
                }
            }
        }
        return true;
    }

    // Converts the joint lists and bind matrices, then checks every node that joins a skin with a
    // mesh. That check comes last because it needs all skins in place.
    bool Skins() {
        for (const tg::Skin& source : gltf_.skins) {
            ModelSkin skin;
            skin.name = source.name;
            const std::string what = "skin \"" + source.name + "\"";
            if (source.joints.empty() ||
                source.joints.size() > static_cast<std::size_t>(Model::kMaxJoints)) {
                return Fail(what + " has " + std::to_string(source.joints.size()) +
                            " joints; 1 to " + std::to_string(Model::kMaxJoints) + " are drawn");
            }
            for (int joint : source.joints) {
                if (!InRange(joint, model_.nodes.size())) {
                    return Fail(what + " names node " + std::to_string(joint));
                }
                // The order is kept because a vertex's joint number is a position in this list,
                // not a node index: joint 2 means the node in the third entry.
                skin.joints.push_back(joint);
            }
            // Identity matrices stand for a skin that gives none, meaning its vertices are already
            // in joint space.
            skin.inverseBindMatrices.assign(skin.joints.size(), glm::mat4(1.0f));
            if (source.inverseBindMatrices >= 0) {
                std::vector<float> values;
                // One matrix of 16 floats per joint; a different number of matrices fails inside
                // Floats.
                if (!reader_.Floats(source.inverseBindMatrices, what + " inverse bind matrices", 16,
                                    values, skin.joints.size())) {
                    return false;
                }
                for (std::size_t j = 0; j < skin.joints.size(); ++j) {
                    skin.inverseBindMatrices[j] = glm::make_mat4(&values[j * 16]);
                }
            }
            model_.skins.push_back(std::move(skin));
        }
        for (const ModelNode& node : model_.nodes) {
            if (node.skin >= 0 &&
                meshMaxJoint_[static_cast<std::size_t>(node.mesh)] >=
                    static_cast<int>(
                        model_.skins[static_cast<std::size_t>(node.skin)].joints.size())) {
                return Fail("node \"" + node.name + "\" moves joints its skin does not have");
            }
        }
        return true;
    }

    // Converts each animation into a clip whose channels hold key times and values for one
    // property of one node. Times and values are checked against each other here, so their sizes
    // fit when the clip is played.
    bool Animations() {
        for (std::size_t a = 0; a < gltf_.animations.size(); ++a) {
            const tg::Animation& source = gltf_.animations[a];
            AnimationClip clip;
            clip.name = source.name.empty() ? "Animation" + std::to_string(a) : source.name;
            const std::string what = "animation \"" + clip.name + "\"";
            if (source.channels.size() > kMaxChannels) {
                return Fail(what + " has " + std::to_string(source.channels.size()) + " channels");
            }
            for (const tg::AnimationChannel& channelSource : source.channels) {
                if (channelSource.target_node < 0) {
                    continue;  // a channel for something other than a node
                }
                if (!InRange(channelSource.target_node, model_.nodes.size()) ||
                    !InRange(channelSource.sampler, source.samplers.size())) {
                    return Fail(what + " has a channel out of range");
                }
                const tg::AnimationSampler& sampler =
                    source.samplers[static_cast<std::size_t>(channelSource.sampler)];
                AnimationChannel channel;
                channel.node = channelSource.target_node;
                const std::string& path = channelSource.target_path;
                if (path == "translation" || path == "scale") {
                    channel.path = path == "scale" ? AnimationChannel::Path::Scale
                                                   : AnimationChannel::Path::Translation;
                    channel.width = 3;
                } else if (path == "rotation") {
                    channel.path = AnimationChannel::Path::Rotation;
                    channel.width = 4;
                } else if (path == "weights") {
                    channel.path = AnimationChannel::Path::Weights;
                    const int mesh = model_.nodes[static_cast<std::size_t>(channel.node)].mesh;
                    // One value per morph target, taken from the weight list that Meshes sized to
                    // the number of targets. A node without a mesh, or a mesh without targets, has
                    // nothing to animate and is refused.
                    channel.width =
                        mesh >= 0
                            ? static_cast<int>(
                                  model_.meshes[static_cast<std::size_t>(mesh)].weights.size())
                            : 0;
                    if (channel.width == 0) {
                        return Fail(what + " animates the weights of a node without morph targets");
                    }
                } else {
                    return Fail(what + " animates \"" + path + "\"");
                }
                if (sampler.interpolation == "STEP") {
                    channel.interpolation = Interpolation::Step;
                } else if (sampler.interpolation == "CUBICSPLINE") {
                    // The file's sampler may also leave the interpolation out, which is read as
                    // linear below.
                    channel.interpolation = Interpolation::CubicSpline;
                } else if (sampler.interpolation.empty() || sampler.interpolation == "LINEAR") {
                    channel.interpolation = Interpolation::Linear;
                } else {
                    return Fail(what + " interpolates by \"" + sampler.interpolation + "\"");
                }
                if (!reader_.Floats(sampler.input, what + " key times", 1, channel.times)) {
                    return false;
                }
                const std::size_t keys = channel.times.size();
                if (keys > kMaxKeys) {
                    return Fail(what + " has " + std::to_string(keys) + " keys");
                }
                // Equal neighbouring times are allowed; only a step back is refused, as finding
                // the keys around a moment depends on ascending order.
                for (std::size_t k = 1; k < keys; ++k) {
                    if (channel.times[k] < channel.times[k - 1]) {
                        return Fail(what + " has key times that go backwards");
                    }
                }
                // The times are known to ascend, so testing the first covers them all. Access
                // refuses empty accessors, so a first key exists.
                if (channel.times.front() < 0.0f) {
                    return Fail(what + " has a key before time 0");
                }
                // A cubic spline stores three entries for each key: the incoming tangent, the
                // value and the outgoing tangent.
                const std::size_t perKey =
                    channel.interpolation == Interpolation::CubicSpline ? 3u : 1u;
                const bool scalar = channel.path == AnimationChannel::Path::Weights;
                // Weights are stored as single numbers, so their width goes into the count: 10
                // linear keys for 3 targets need 30 elements. A rotation with 10 linear keys needs
                // 10 elements of 4 floats, or 30 elements when cubic.
                const std::size_t expected =
                    keys * perKey * (scalar ? static_cast<std::size_t>(channel.width) : 1u);
                if (!reader_.Floats(sampler.output, what + " key values",
                                    scalar ? 1 : channel.width, channel.values, expected)) {
                    return false;
                }
                // The clip lasts until the latest key of its channels; a shorter channel does not
                // cut it.
                clip.duration = std::max(clip.duration, channel.times.back());
                clip.channels.push_back(std::move(channel));
            }
            model_.clips.push_back(std::move(clip));
        }
        return true;
    }

    const tg::Model& gltf_;
    Model& model_;
    Reader reader_;
    std::vector<std::shared_ptr<const Image>> images_;
    // The highest joint that carries weight in each mesh, by mesh index; 0 for a mesh without
    // joints.
    std::vector<int> meshMaxJoint_;
    int maxJoint_ = 0;
};

}  // namespace

// Names need not be unique: the first match in node order wins, and -1 means none.
int Model::FindNode(std::string_view nodeName) const {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].name == nodeName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The pointer leads into the model's own clip list, so it is good only while the model exists and
// that list is unchanged.
const AnimationClip* Model::FindClip(std::string_view clipName) const {
    for (const AnimationClip& clip : clips) {
        if (clip.name == clipName) {
            return &clip;
        }
    }
    return nullptr;
}

// Returns either a model with an empty error, or no model and the reason. Nothing is logged here;
// that is left to the caller.
ModelLoadResult ParseGltf(std::span<const std::uint8_t> bytes, std::string name) {
    if (bytes.size() > kMaxModelFileBytes) {
        return {nullptr, "it is " + std::to_string(bytes.size()) + " bytes, more than " +
                             std::to_string(kMaxModelFileBytes)};
    }
    // The format test below reads four bytes, so fewer must be turned away first.
    if (bytes.size() < 4) {
        return {nullptr, "it is empty or truncated"};
    }
    tg::TinyGLTF parser;
    parser.SetImageLoader(DecodeImage, nullptr);
    // Must be set before parsing starts. The functions are given by position: exists, expand path,
    // read, write, then the user pointer.
    parser.SetFsCallbacks({NoFile, SamePath, ReadNoFile, WriteNoFile, nullptr});
    tg::Model gltf;
    std::string error, warning;
    // A binary file starts with these four letters; anything else is tried as JSON text.
    const bool binary = std::equal(bytes.begin(), bytes.begin() + 4, "glTF");
    const auto length = static_cast<unsigned int>(bytes.size());
    const bool parsed =
        binary
            ? parser.LoadBinaryFromMemory(&gltf, &error, &warning, bytes.data(), length, "")
            : parser.LoadASCIIFromString(&gltf, &error, &warning,
                                         reinterpret_cast<const char*>(bytes.data()), length, "");
    if (!parsed) {
        // The parser's message may hold several lines. Trailing breaks are trimmed and the others
        // become spaces, so the reason fits on one log line.
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) {
            error.pop_back();
        }
        std::replace(error.begin(), error.end(), '\n', ' ');
        return {nullptr, error.empty() ? "it is not a glTF 2.0 file" : error};
    }
    auto model = std::make_shared<Model>();
    model->name = std::move(name);
    // A partly filled model is released when this returns, so callers never see one.
    if (std::string reason = Converter(gltf, *model).Run(); !reason.empty()) {
        return {nullptr, std::move(reason)};
    }
    return {std::move(model), {}};
}

std::shared_ptr<const Model> LoadModelFile(const std::filesystem::path& file) {
    // Logs the refusal and gives nullptr, so each failure below is logged once and returned in one
    // statement.
    auto refuse = [&file](const std::string& reason) {
        log::Error("Model " + file.string() + " refused: " + reason);
        return nullptr;
    };
    // With an error code, a missing file is reported through failure instead of an exception.
    std::error_code failure;
    const std::uintmax_t size = std::filesystem::file_size(file, failure);
    if (failure) {
        return refuse("it cannot be read (" + failure.message() + ")");
    }
    // Checked before the buffer is allocated, so a huge file costs no memory.
    if (size > kMaxModelFileBytes) {
        return refuse("it is " + std::to_string(size) + " bytes, more than " +
                      std::to_string(kMaxModelFileBytes));
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // This also covers a file that could not be opened and one that became shorter since its size
    // was taken. An empty file passes and is refused by ParseGltf.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        return refuse("it cannot be read");
    }
    // The model is named after the file without folder or extension: "models/fox.glb" gives "fox".
    ModelLoadResult result = ParseGltf(bytes, file.stem().string());
    if (!result.model) {
        return refuse(result.error);
    }
    return result.model;
}

std::shared_ptr<const Model> LoadModelCached(const std::filesystem::path& file) {
    // Keeps every loaded model until the program ends. Keys are compared as paths, without looking
    // at the disk, so two spellings that lead to the same file are loaded separately.
    static std::map<std::filesystem::path, std::shared_ptr<const Model>> cache;
    if (auto it = cache.find(file); it != cache.end()) {
        return it->second;
    }
    // A failed load is stored as nullptr too, so a bad file is read and logged once and later
    // calls get nullptr at once.
    return cache[file] = LoadModelFile(file);
}

}  // namespace engine
