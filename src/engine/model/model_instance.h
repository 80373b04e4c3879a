// A loaded model placed in the scene: Instantiate() makes an object for each node under this
// object (so colliders and particles can ride on bones) and a SkinnedMeshRenderer for each
// mesh. Each LateUpdate it poses the nodes from the animator on the same object: the current
// state's clip, cross-faded with the state being left while a transition runs. Procedural
// layers go on top of the clip: an extra turn of a node (a jaw, an eyelid) and morph weights
// by target name, set again each frame by whoever drives them.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/model/model.h"
#include "engine/model/pose.h"

namespace engine {

class Animator;
class SkinnedMeshRenderer;

class ModelInstance : public Component {
  public:
    std::shared_ptr<const Model> model;
    int layer = 0;

    void Instantiate();
    // The object of the node named `name`, or nullptr.
    [[nodiscard]] GameObject* Node(std::string_view name) const;
    [[nodiscard]] const std::vector<SkinnedMeshRenderer*>& renderers() const { return renderers_; }

    void SetExtraRotation(std::string_view node, const glm::quat& rotation);
    void SetMorphWeight(std::string_view target, float weight);
    // Moves the nodes a clip animates towards the clip's last pose by `weight` (0 leaves the
    // pose as it is): a pose clip such as closed eyes or an open jaw laid over any state.
    void SetLayerWeight(std::string_view clip, float weight);
    // Poses the nodes now (LateUpdate does it every frame).
    void ApplyPose();

  protected:
    void LateUpdate() override { ApplyPose(); }

  private:
    void Sample(const std::string& state, float seconds, Pose& out) const;

    Animator* animator_ = nullptr;
    std::vector<ObjectHandle> nodes_;
    std::vector<SkinnedMeshRenderer*> renderers_;
    std::map<int, glm::quat> extraRotations_;
    std::map<std::string, float, std::less<>> morphWeights_;
    std::vector<std::pair<const AnimationClip*, float>> layers_;
    Pose rest_, from_, to_, pose_, blended_;
    bool posed_ = false;
};

}  // namespace engine
