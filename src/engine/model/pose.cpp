/*
 * Turns animation clips into poses, and poses into matrices and skinned vertices. The path runs
 * from RestPose, which gives a full pose, through SampleClip, which overwrites what a clip
 * animates, and BlendPoses, which mixes two, to ModelSpaceMatrices, JointMatrices and
 * SkinnedPosition. Poses match the model by index, with one entry per node and one weight list per
 * mesh. SampleClip adds no entries, so a pose needs its full size before it is sampled. No state
 * is kept between calls.
 */
#include "engine/model/pose.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {
namespace {

glm::quat Quat(const float* xyzw) {
    // The constructor takes w first while channels store it last: 0, 0, 0, 1 becomes the identity.
    return {xyzw[3], xyzw[0], xyzw[1], xyzw[2]};
}

// The channel's value at `time` into `out` (`width` floats).
void Sample(const AnimationChannel& channel, float time, float* out) {
    const std::size_t keys = channel.times.size();
    const auto width = static_cast<std::size_t>(channel.width);
    const bool cubic = channel.interpolation == Interpolation::CubicSpline;
    auto value = [&](std::size_t key) {
        // A cubic key holds three groups of `width` floats with the value in the middle: key 2 of
        // a rotation starts at (2 * 3 + 1) * 4 = 28, against 2 * 4 = 8 for the other modes.
        return &channel.values[(cubic ? key * 3 + 1 : key) * width];
    };
    const bool rotation = channel.path == AnimationChannel::Path::Rotation;
    // Written as a negation so that a NaN time also lands on the first key. After this check and
    // the next, the time lies strictly between the first and last key, so with ascending times the
    // search below has a key on both sides.
    if (keys == 1 || !(time > channel.times.front())) {
        std::copy_n(value(0), width, out);
        return;
    }
    if (time >= channel.times.back()) {
        std::copy_n(value(keys - 1), width, out);
        return;
    }
    // The key before the first later one starts the segment: times 0, 1, 2 at 1.5 give key 1 and u
    // = 0.5, and at exactly 1 they give key 1 and u = 0.
    const auto next = std::upper_bound(channel.times.begin(), channel.times.end(), time);
    const auto key = static_cast<std::size_t>(next - channel.times.begin()) - 1;
    const float t0 = channel.times[key];
    const float dt = channel.times[key + 1] - t0;
    const float u = dt > 0.0f ? (time - t0) / dt : 0.0f;
    if (channel.interpolation == Interpolation::Step) {
        std::copy_n(value(key), width, out);
        return;
    }
    if (channel.interpolation == Interpolation::Linear) {
        if (rotation) {
            // Slerp takes the shorter arc and keeps unit length, which the mix per component below
            // would not.
            const glm::quat q = glm::slerp(Quat(value(key)), Quat(value(key + 1)), u);
            out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
            return;
        }
        for (std::size_t c = 0; c < width; ++c) {
            out[c] = value(key)[c] + (value(key + 1)[c] - value(key)[c]) * u;
        }
        return;
    }
    // Hermite: the out-tangent of this key and the in-tangent of the next, per second.
    const float* outTangent = &channel.values[(key * 3 + 2) * width];
    const float* inTangent = &channel.values[((key + 1) * 3) * width];
    const float u2 = u * u, u3 = u2 * u;
    // At u = 0 only h00 is 1 and at u = 1 only h01 is, so the curve passes through both keys. At u
    // = 0.5 the values count 0.5 each and the tangents 0.125 and -0.125, times dt to turn a rate
    // per second into a change over the segment.
    const float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2,
                h11 = u3 - u2;
    for (std::size_t c = 0; c < width; ++c) {
        out[c] = h00 * value(key)[c] + h10 * dt * outTangent[c] + h01 * value(key + 1)[c] +
                 h11 * dt * inTangent[c];
    }
    if (rotation) {
        glm::quat q = Quat(out);
        const float length = glm::length(q);
        // Mixing the four numbers separately leaves unit length; a result near zero has no
        // direction, so the identity takes its place.
        q = length > 1e-12f ? q / length : glm::quat(1, 0, 0, 0);
        out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
    }
}

// Goes from parent to child, as a node's matrix builds on its parent's finished one. `out` must
// already hold every node: `parent` may refer into it, and growing it would leave that reference
// dangling.
void Place(const Model& model, const Pose& pose, int node, const glm::mat4& parent,
           std::vector<glm::mat4>& out) {
    const auto index = static_cast<std::size_t>(node);
    const NodePose& p = pose.nodes[index];
    out[index] =
        glm::scale(glm::translate(parent, p.translation) * glm::toMat4(p.rotation), p.scale);
    for (int child : model.nodes[index].children) {
        Place(model, pose, child, out[index], out);
    }
}

}  // namespace

Pose RestPose(const Model& model) {
    Pose pose;
    pose.nodes.reserve(model.nodes.size());
    for (const ModelNode& node : model.nodes) {
        pose.nodes.push_back({node.translation, node.rotation, node.scale});
    }
    // A mesh without morph targets still gets its empty list, which keeps the lists in step with
    // the mesh indices.
    for (const ModelMesh& mesh : model.meshes) {
        pose.weights.push_back(mesh.weights);
    }
    return pose;
}

void SampleClip(const Model& model, const AnimationClip& clip, float time, Pose& pose) {
    float value[64];
    for (const AnimationChannel& channel : clip.channels) {
        const auto node = static_cast<std::size_t>(channel.node);
        // A node of -1 turns into a huge unsigned number and fails the same test as one past the
        // end. The width limit is the size of `value`, and a channel without times has no key to
        // hold.
        if (node >= pose.nodes.size() || channel.width > 64 || channel.times.empty()) {
            continue;
        }
        Sample(channel, time, value);
        NodePose& target = pose.nodes[node];
        switch (channel.path) {
            case AnimationChannel::Path::Translation:
                target.translation = {value[0], value[1], value[2]};
                break;
            case AnimationChannel::Path::Scale:
                target.scale = {value[0], value[1], value[2]};
                break;
            case AnimationChannel::Path::Rotation:
                // Keys can be copied just as stored, so the length is brought to 1 here for the
                // blends and matrices that follow.
                target.rotation = glm::normalize(Quat(value));
                break;
            case AnimationChannel::Path::Weights: {
                // Poses carry weights per mesh; the clip names the mesh's node.
                const int mesh = node < model.nodes.size() ? model.nodes[node].mesh : -1;
                if (mesh >= 0 && static_cast<std::size_t>(mesh) < pose.weights.size()) {
                    std::vector<float>& weights = pose.weights[static_cast<std::size_t>(mesh)];
                    // Copies the smaller count: a channel of 4 values on a mesh with 2 weights
                    // sets those 2, and the list never grows.
                    std::copy_n(value,
                                std::min(weights.size(), static_cast<std::size_t>(channel.width)),
                                weights.begin());
                }
                break;
            }
        }
    }
}

void BlendPoses(const Pose& from, const Pose& to, float t, Pose& out) {
    const std::size_t count = std::min(from.nodes.size(), to.nodes.size());
    out.nodes.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        out.nodes[i].translation = glm::mix(from.nodes[i].translation, to.nodes[i].translation, t);
        out.nodes[i].scale = glm::mix(from.nodes[i].scale, to.nodes[i].scale, t);
        out.nodes[i].rotation = glm::slerp(from.nodes[i].rotation, to.nodes[i].rotation, t);
    }
    // `out` must not be the same pose as `from`, whose weights would be overwritten here before
    // they are read. Weights without a partner in `from` keep the value of `to` whatever `t` is;
    // 0.2 and 0.6 at t = 0.5 give 0.4.
    out.weights = to.weights;
    for (std::size_t m = 0; m < out.weights.size() && m < from.weights.size(); ++m) {
        for (std::size_t w = 0; w < out.weights[m].size() && w < from.weights[m].size(); ++w) {
            out.weights[m][w] = from.weights[m][w] + (to.weights[m][w] - from.weights[m][w]) * t;
        }
    }
}

std::vector<glm::mat4> ModelSpaceMatrices(const Model& model, const Pose& pose) {
    std::vector<glm::mat4> out(model.nodes.size(), glm::mat4(1.0f));
    // A pose of another size gives identity matrices for all nodes rather than reading past its
    // end.
    if (pose.nodes.size() != model.nodes.size()) {
        return out;
    }
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        // Starts from each node without a parent and not from Model::roots, so a tree missing from
        // that list is placed too.
        if (model.nodes[i].parent < 0) {
            Place(model, pose, static_cast<int>(i), glm::mat4(1.0f), out);
        }
    }
    return out;
}

std::vector<glm::mat4> JointMatrices(const Model& model, int skin,
                                     const std::vector<glm::mat4>& nodeMatrices) {
    std::vector<glm::mat4> out;
    // Covers the -1 of a node without a skin; the list is then empty.
    if (skin < 0 || static_cast<std::size_t>(skin) >= model.skins.size()) {
        return out;
    }
    const ModelSkin& s = model.skins[static_cast<std::size_t>(skin)];
    for (std::size_t j = 0; j < s.joints.size(); ++j) {
        // The inverse bind matrix takes a vertex into the joint's own space, and the node matrix
        // takes it to where the joint is now. Neither index is checked, so the skin needs an
        // inverse bind matrix for every joint.
        out.push_back(nodeMatrices[static_cast<std::size_t>(s.joints[j])] *
                      s.inverseBindMatrices[j]);
    }
    return out;
}

glm::vec3 SkinnedPosition(const Mesh& mesh, std::size_t vertex,
                          const std::vector<glm::mat4>& joints,
                          const std::vector<float>& morphWeights) {
    glm::vec3 position = mesh.vertices[vertex].position;
    // Morph offsets come before skinning, so they turn and move with the joints.
    for (std::size_t t = 0; t < mesh.morphTargets.size() && t < morphWeights.size(); ++t) {
        position += mesh.morphTargets[t].positions[vertex] * morphWeights[t];
    }
    if (mesh.skin.empty()) {
        return position;
    }
    const SkinInfluence& influence = mesh.skin[vertex];
    glm::mat4 skin(0.0f);
    for (std::size_t j = 0; j < 4; ++j) {
        const std::size_t joint = influence.joints[j];
        // Weights are used as they stand and should add up to 1: 0.75 and 0.25 mix two joints'
        // results, while a smaller sum would draw the vertex towards the origin.
        if (influence.weights[static_cast<int>(j)] > 0.0f && joint < joints.size()) {
            skin += joints[joint] * influence.weights[static_cast<int>(j)];
        }
    }
    return glm::vec3(skin * glm::vec4(position, 1.0f));
}

}  // namespace engine
