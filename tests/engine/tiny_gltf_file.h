// Writes small glTF files for the model tests: a JSON document plus one binary buffer, put
// together as .glb bytes. The document stays editable so a test can break one thing in it.
#pragma once

#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace testing_support {

struct TinyGltf {
    nlohmann::json doc = {{"asset", {{"version", "2.0"}}}};
    std::vector<std::uint8_t> bin;

    // Appends `values` as an accessor of `type` ("VEC3", "SCALAR", ...) and returns its index.
    template <class T>
    int Accessor(const std::vector<T>& values, const char* type, int components,
                 int componentType) {
        while (bin.size() % 4 != 0) {
            bin.push_back(0);
        }
        const std::size_t offset = bin.size();
        bin.resize(offset + values.size() * sizeof(T));
        std::memcpy(bin.data() + offset, values.data(), values.size() * sizeof(T));
        doc["bufferViews"].push_back(
            {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", values.size() * sizeof(T)}});
        doc["accessors"].push_back({{"bufferView", doc["bufferViews"].size() - 1},
                                    {"componentType", componentType},
                                    {"count", values.size() / static_cast<std::size_t>(components)},
                                    {"type", type}});
        return static_cast<int>(doc["accessors"].size() - 1);
    }
    int Floats(const std::vector<float>& values, const char* type, int components) {
        return Accessor(values, type, components, 5126);
    }

    [[nodiscard]] std::vector<std::uint8_t> Glb() const {
        nlohmann::json full = doc;
        full["buffers"] = {{{"byteLength", bin.size()}}};
        std::string json = full.dump();
        while (json.size() % 4 != 0) {
            json.push_back(' ');
        }
        std::vector<std::uint8_t> payload = bin;
        while (payload.size() % 4 != 0) {
            payload.push_back(0);
        }
        std::vector<std::uint8_t> out;
        auto u32 = [&out](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) {
                out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
            }
        };
        const auto total = static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + payload.size());
        out.insert(out.end(), {'g', 'l', 'T', 'F'});
        u32(2);
        u32(total);
        u32(static_cast<std::uint32_t>(json.size()));
        u32(0x4E4F534Au);  // JSON
        out.insert(out.end(), json.begin(), json.end());
        u32(static_cast<std::uint32_t>(payload.size()));
        u32(0x004E4942u);  // BIN
        out.insert(out.end(), payload.begin(), payload.end());
        return out;
    }
};

// Two joints, "Root" at the origin and "Tip" one unit above it, skinning three vertices:
// (0,0,0) to Root, (0,2,0) to Tip, (0,1.5,0) half to each; a morph target "Open" that moves
// the first vertex one unit along z. The clip "Bend" slides Root to x = 1 and turns Tip a
// quarter turn about z, both linearly over one second.
inline TinyGltf TwoJointFigure() {
    TinyGltf gltf;
    const int positions = gltf.Floats({0, 0, 0, 0, 2, 0, 0, 1.5f, 0}, "VEC3", 3);
    const int joints =
        gltf.Accessor<std::uint8_t>({0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0}, "VEC4", 4, 5121);
    const int weights = gltf.Floats({1, 0, 0, 0, 1, 0, 0, 0, 0.5f, 0.5f, 0, 0}, "VEC4", 4);
    const int indices = gltf.Accessor<std::uint16_t>({0, 1, 2}, "SCALAR", 1, 5123);
    const int morph = gltf.Floats({0, 0, 1, 0, 0, 0, 0, 0, 0}, "VEC3", 3);
    const int inverseBinds = gltf.Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0,  0, 1,
                                          1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1},
                                         "MAT4", 16);
    const int times = gltf.Floats({0, 1}, "SCALAR", 1);
    const int slide = gltf.Floats({0, 0, 0, 1, 0, 0}, "VEC3", 3);
    const float s = 0.70710678f;
    const int turn = gltf.Floats({0, 0, 0, 1, 0, 0, s, s}, "VEC4", 4);
    gltf.doc["meshes"] = {
        {{"name", "Figure"},
         {"extras", {{"targetNames", {"Open"}}}},
         {"primitives",
          {{{"attributes", {{"POSITION", positions}, {"JOINTS_0", joints}, {"WEIGHTS_0", weights}}},
            {"indices", indices},
            {"targets", {{{"POSITION", morph}}}}}}}}};
    gltf.doc["nodes"] = {{{"name", "Figure"}, {"mesh", 0}, {"skin", 0}},
                         {{"name", "Root"}, {"children", {2}}},
                         {{"name", "Tip"}, {"translation", {0, 1, 0}}}};
    gltf.doc["skins"] = {{{"joints", {1, 2}}, {"inverseBindMatrices", inverseBinds}}};
    gltf.doc["scenes"] = {{{"nodes", {0, 1}}}};
    gltf.doc["scene"] = 0;
    gltf.doc["animations"] = {
        {{"name", "Bend"},
         {"samplers",
          {{{"input", times}, {"output", slide}}, {{"input", times}, {"output", turn}}}},
         {"channels",
          {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "translation"}}}},
           {{"sampler", 1}, {"target", {{"node", 2}, {"path", "rotation"}}}}}}}};
    return gltf;
}

}  // namespace testing_support
