// libFuzzer entry point for the glTF loader: any bytes must be read or refused, never crash,
// hang or read outside the input. A model that is read is also posed and skinned, so the
// checks the loader promises (indices, joints, key counts) are exercised by their users.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/log.h"
#include "engine/model/gltf_loader.h"
#include "engine/model/pose.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    const engine::ModelLoadResult result =
        engine::ParseGltf(std::span<const std::uint8_t>(data, size), "fuzz");
    if (!result.model) {
        return 0;
    }
    const engine::Model& model = *result.model;
    engine::Pose pose = engine::RestPose(model);
    for (const engine::AnimationClip& clip : model.clips) {
        engine::SampleClip(model, clip, clip.duration * 0.5f, pose);
    }
    const auto matrices = engine::ModelSpaceMatrices(model, pose);
    for (const engine::ModelNode& node : model.nodes) {
        if (node.mesh < 0) {
            continue;
        }
        const auto joints = engine::JointMatrices(model, node.skin, matrices);
        const auto& mesh = model.meshes[static_cast<std::size_t>(node.mesh)];
        for (const engine::ModelPrimitive& primitive : mesh.primitives) {
            for (std::uint32_t index : primitive.mesh->indices) {
                (void)engine::SkinnedPosition(*primitive.mesh, index, joints, mesh.weights);
            }
        }
    }
    return 0;
}
