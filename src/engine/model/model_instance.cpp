/*
 * Builds the scene objects of a loaded model and moves them every frame. Instantiate fills nodes_
 * by model node index, so an index found in the model, a pose or a clip also finds the object. The
 * setters only record overrides, and ApplyPose turns them into transforms and renderer weights. It
 * builds the pose in a fixed order: the rest pose or the animator's clips, then the layers, then
 * the extra rotations, with the named morph weights written last, straight to the renderers. Until
 * Instantiate has run, ApplyPose does nothing.
 */
#include "engine/model/model_instance.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace engine {

void ModelInstance::Instantiate() {
    // A filled nodes_ marks the model as built, so a second call changes nothing, even if `model`
    // was swapped in between.
    if (!model || !nodes_.empty()) {
        return;
    }
    // Looked up once, so an Animator added to the object later is not noticed.
    animator_ = gameObject().GetComponent<Animator>();
    rest_ = RestPose(*model);
    nodes_.resize(model->nodes.size());
    // Parents first: walk down from the roots.
    std::vector<std::pair<int, GameObject*>> pending;
    // The list is popped from the back, so roots and children go in reversed to come out in the
    // model's order: roots 0 and 5 are pushed as 5, 0 and created as 0, 5.
    for (auto it = model->roots.rbegin(); it != model->roots.rend(); ++it) {
        pending.emplace_back(*it, &gameObject());
    }
    while (!pending.empty()) {
        const auto [index, parent] = pending.back();
        pending.pop_back();
        const ModelNode& node = model->nodes[static_cast<std::size_t>(index)];
        GameObject& object = gameObject().scene().CreateObject(node.name, parent);
        object.transform().localPosition = node.translation;
        object.transform().localRotation = node.rotation;
        object.transform().localScale = node.scale;
        nodes_[static_cast<std::size_t>(index)] = object.handle();
        for (auto child = node.children.rbegin(); child != node.children.rend(); ++child) {
            pending.emplace_back(*child, &object);
        }
    }
    // A second pass, because a skin may name joints anywhere in the tree and their handles are
    // complete only when the walk is over.
    for (std::size_t i = 0; i < model->nodes.size(); ++i) {
        const ModelNode& node = model->nodes[i];
        GameObject* object = nodes_[i].Get();
        if (node.mesh < 0 || object == nullptr) {
            continue;
        }
        auto& renderer = object->AddComponent<SkinnedMeshRenderer>();
        renderer.model = model;
        renderer.meshIndex = node.mesh;
        renderer.skin = node.skin;
        renderer.morphWeights = model->meshes[static_cast<std::size_t>(node.mesh)].weights;
        if (node.skin >= 0) {
            for (int joint : model->skins[static_cast<std::size_t>(node.skin)].joints) {
                // Bones keep the order of the skin's joints, which its inverse bind matrices
                // share.
                renderer.bones.push_back(nodes_[static_cast<std::size_t>(joint)]);
            }
        }
        renderers_.push_back(&renderer);
    }
}

GameObject* ModelInstance::Node(std::string_view name) const {
    if (!model) {
        return nullptr;
    }
    const int index = model->FindNode(name);
    return index >= 0 && static_cast<std::size_t>(index) < nodes_.size()
               ? nodes_[static_cast<std::size_t>(index)].Get()
               : nullptr;
}

void ModelInstance::SetExtraRotation(std::string_view node, const glm::quat& rotation) {
    if (model) {
        if (const int index = model->FindNode(node); index >= 0) {
            // The rotation stays until it is set again, as nothing removes it; setting the
            // identity cancels it. An unknown node name is ignored.
            extraRotations_[index] = rotation;
        }
    }
}

void ModelInstance::SetMorphWeight(std::string_view target, float weight) {
    // Kept without a check against the model: one name reaches that target on every mesh that has
    // it.
    morphWeights_[std::string(target)] = weight;
}

void ModelInstance::SetLayerWeight(std::string_view clip, float weight) {
    const AnimationClip* found = model ? model->FindClip(clip) : nullptr;
    if (found == nullptr) {
        return;
    }
    for (auto& [layerClip, layerWeight] : layers_) {
        if (layerClip == found) {
            layerWeight = weight;
            return;
        }
    }
    // Layers apply in the order they were first set, each over the result of those before; a
    // weight of 0 keeps the place.
    layers_.emplace_back(found, weight);
}

void ModelInstance::Sample(const std::string& state, float seconds, Pose& out) const {
    // Starting from rest keeps the last frame's values out of nodes the clip leaves alone. An
    // unknown state, or one without a clip, gives the plain rest pose.
    out = rest_;
    const AnimatorState* found = animator_->FindState(layer, state);
    if (found == nullptr || found->clip.empty()) {
        return;
    }
    if (const AnimationClip* clip = model->FindClip(found->clip)) {
        SampleClip(*model, *clip, Animator::ClipTime(*found, seconds, clip->duration), out);
    }
}

void ModelInstance::ApplyPose() {
    if (!model || nodes_.empty()) {
        return;
    }
    if (animator_ != nullptr && animator_->controller) {
        const Animator::Blend blend = animator_->CurrentBlend(layer);
        Sample(blend.to, blend.toSeconds, to_);
        // The state being left is sampled only while it still counts: at weight 0.25 the pose is a
        // quarter of the way from it to the new one.
        if (blend.weight < 1.0f && !blend.from.empty()) {
            Sample(blend.from, blend.fromSeconds, from_);
            BlendPoses(from_, to_, blend.weight, pose_);
        } else {
            pose_ = to_;
        }
    } else if (posed_ && layers_.empty() && extraRotations_.empty() && morphWeights_.empty()) {
        // Other code may move the nodes from now on without being overwritten, until an override
        // is set. That ends this shortcut for good, since none of the three containers is ever
        // emptied.
        return;  // a still set: posed once
    } else {
        pose_ = rest_;
    }
    posed_ = true;
    for (const auto& [clip, weight] : layers_) {
        if (weight > 0.0f) {
            // to_ starts as a copy of the pose, so nodes the clip does not animate blend with
            // themselves and stay put.
            to_ = pose_;
            SampleClip(*model, *clip, clip->duration, to_);
            BlendPoses(pose_, to_, std::min(weight, 1.0f), blended_);
            std::swap(pose_, blended_);
        }
    }
    for (const auto& [index, rotation] : extraRotations_) {
        NodePose& node = pose_.nodes[static_cast<std::size_t>(index)];
        // Multiplied on the right, so the turn is about the node's own animated axes, not its
        // parent's.
        node.rotation = node.rotation * rotation;
    }
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        if (GameObject* object = nodes_[i].Get()) {
            object->transform().localPosition = pose_.nodes[i].translation;
            object->transform().localRotation = pose_.nodes[i].rotation;
            object->transform().localScale = pose_.nodes[i].scale;
        }
    }
    for (SkinnedMeshRenderer* renderer : renderers_) {
        const auto mesh = static_cast<std::size_t>(renderer->meshIndex);
        renderer->morphWeights = pose_.weights[mesh];
        const ModelMesh& source = model->meshes[mesh];
        for (std::size_t t = 0; t < source.targetNames.size() && t < renderer->morphWeights.size();
             ++t) {
            if (auto it = morphWeights_.find(source.targetNames[t]); it != morphWeights_.end()) {
                renderer->morphWeights[t] = it->second;
            }
        }
    }
}

}  // namespace engine
