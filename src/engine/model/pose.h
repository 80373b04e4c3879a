// A model's pose: each node's translation, rotation and scale and each mesh's morph weights.
// Clips are sampled into a pose, two poses blend into one, and a pose gives the joint
// matrices that skin a mesh, on the CPU here as on the GPU.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/model/model.h"

namespace engine {

struct NodePose {
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

struct Pose {
    std::vector<NodePose> nodes;
    std::vector<std::vector<float>> weights;  // per mesh
};

[[nodiscard]] Pose RestPose(const Model& model);
// Overwrites what `clip` animates with its values at `time` seconds (held before the first
// key and after the last).
void SampleClip(const Model& model, const AnimationClip& clip, float time, Pose& pose);
// `from` towards `to` by `t` (0 gives `from`, 1 gives `to`); rotations the short way round.
void BlendPoses(const Pose& from, const Pose& to, float t, Pose& out);
// The node's matrix in the model's space (its roots' parent).
[[nodiscard]] std::vector<glm::mat4> ModelSpaceMatrices(const Model& model, const Pose& pose);
// Per joint of `skin`: its model-space matrix times its inverse bind matrix.
[[nodiscard]] std::vector<glm::mat4> JointMatrices(const Model& model, int skin,
                                                   const std::vector<glm::mat4>& nodeMatrices);
// Where a vertex of a skinned mesh lands, with its morph targets at `morphWeights`.
[[nodiscard]] glm::vec3 SkinnedPosition(const Mesh& mesh, std::size_t vertex,
                                        const std::vector<glm::mat4>& joints,
                                        const std::vector<float>& morphWeights = {});

}  // namespace engine
