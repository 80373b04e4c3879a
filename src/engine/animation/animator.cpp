#include "engine/animation/animator.h"

#include "engine/engine.h"

namespace engine {

void Animator::Awake() {
    Rebind();
}

void Animator::Rebind() {
    layers_.clear();
    if (!controller) {
        return;
    }
    for (const AnimatorLayer& layer : controller->layers) {
        layers_.push_back({layer.defaultState, 0.0f});
    }
}

void Animator::SetTrigger(std::string_view name) {
    triggers_.emplace(name);
}

void Animator::ResetTrigger(std::string_view name) {
    if (auto it = triggers_.find(name); it != triggers_.end()) {
        triggers_.erase(it);
    }
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return triggers_.contains(name);
}

void Animator::SetBool(std::string_view name, bool value) {
    flags_[std::string(name)] = value;
}

bool Animator::GetBool(std::string_view name) const {
    auto it = flags_.find(name);
    return it != flags_.end() && it->second;
}

const std::string& Animator::CurrentStateName(int layer) const {
    static const std::string kNone;
    return layer >= 0 && static_cast<std::size_t>(layer) < layers_.size()
               ? layers_[static_cast<std::size_t>(layer)].state
               : kNone;
}

float Animator::LengthOf(const AnimatorLayer& layer, const std::string& state) const {
    for (const AnimatorState& candidate : layer.states) {
        if (candidate.name == state) {
            return candidate.length > 0.0f ? candidate.length : 1.0f;
        }
    }
    return 1.0f;
}

float Animator::NormalizedTime(int layer) const {
    if (!controller || layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) {
        return 0.0f;
    }
    const LayerState& current = layers_[static_cast<std::size_t>(layer)];
    return current.seconds /
           LengthOf(controller->layers[static_cast<std::size_t>(layer)], current.state);
}

void Animator::Enter(std::size_t layer, const std::string& state) {
    layers_[layer] = {state, 0.0f};
    if (onStateEntered) {
        onStateEntered(static_cast<int>(layer), state);
    }
}

void Animator::LateUpdate() {
    if (!controller || layers_.size() != controller->layers.size()) {
        Rebind();
        if (!controller) {
            return;
        }
    }
    const float delta = time().deltaTime();
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        const AnimatorLayer& layer = controller->layers[l];
        layers_[l].seconds += delta;
        // One transition per layer and frame, as the graph is walked in real time.
        for (const AnimatorTransition& transition : layer.transitions) {
            if (!transition.from.empty() && transition.from != layers_[l].state) {
                continue;
            }
            if (transition.from.empty() && transition.to == layers_[l].state &&
                transition.trigger.empty()) {
                continue;  // from any state back into itself only on a trigger
            }
            if (!transition.trigger.empty() && !triggers_.contains(transition.trigger)) {
                continue;
            }
            if (transition.flag && GetBool(transition.flag->first) != transition.flag->second) {
                continue;
            }
            if (transition.exitTime &&
                layers_[l].seconds < *transition.exitTime * LengthOf(layer, layers_[l].state)) {
                continue;
            }
            if (!transition.trigger.empty()) {
                ResetTrigger(transition.trigger);
            }
            Enter(l, transition.to);
            break;
        }
    }
}

}  // namespace engine
