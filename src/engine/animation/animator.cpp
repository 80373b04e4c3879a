/*
 * Steps each layer of a state graph once per frame and calls handlers for the animation events its
 * time crosses. LateUpdate adds the frame's delta, picks at most one transition, fires the old
 * state's events and only then calls Enter, which starts the new state at zero seconds. Triggers
 * and flags are shared by the layers, which run in index order, so a trigger taken by layer 0 is
 * gone when layer 1 is tested. Transitions and events count unscaled seconds; a state's speed
 * comes in through ClipTime.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace engine {

void Animator::Awake() {
    Rebind();
}

// Times and fades go with the old layer states, while triggers and flags stay as they were. Enter
// is not used here, so neither onStateEntered nor the start events of the default states fire.
void Animator::Rebind() {
    layers_.clear();
    if (!controller) {
        return;
    }
    for (const AnimatorLayer& layer : controller->layers) {
        LayerState state;
        state.state = layer.defaultState;
        layers_.push_back(std::move(state));
    }
}

// A trigger stays set across frames until a transition takes it or ResetTrigger removes it;
// setting it twice before that counts once.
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

// A flag that was never set reads as false, so a transition that asks for false can be taken from
// the start.
bool Animator::GetBool(std::string_view name) const {
    auto it = flags_.find(name);
    return it != flags_.end() && it->second;
}

// The reference points into the layer's live state: its text changes on the next transition, and
// Rebind ends its life. Copy the name to keep it.
const std::string& Animator::CurrentStateName(int layer) const {
    static const std::string kNone;
    return layer >= 0 && static_cast<std::size_t>(layer) < layers_.size()
               ? layers_[static_cast<std::size_t>(layer)].state
               : kNone;
}

const AnimatorState* Animator::StateOf(const AnimatorLayer& layer, const std::string& state) const {
    for (const AnimatorState& candidate : layer.states) {
        if (candidate.name == state) {
            return &candidate;
        }
    }
    return nullptr;
}

// An unknown state or a length that is not positive counts as one second, so callers can divide by
// the result.
float Animator::LengthOf(const AnimatorLayer& layer, const std::string& state) const {
    const AnimatorState* found = StateOf(layer, state);
    return found != nullptr && found->length > 0.0f ? found->length : 1.0f;
}

void Animator::AddEventHandler(std::string_view function, std::function<void()> handler) {
    if (handler) {
        eventHandlers_.emplace(std::string(function), std::move(handler));
    }
}

void Animator::Fire(const std::string& function) {
    // A copy: a handler may register further handlers.
    std::vector<std::function<void()>> handlers;
    const auto [first, last] = eventHandlers_.equal_range(function);
    for (auto it = first; it != last; ++it) {
        handlers.push_back(it->second);
    }
    for (const auto& handler : handlers) {
        handler();
    }
}

// Example: with a length of 2 s and an event at 0.25, the step from 1.9 to 2.6 touches passes 0
// and 1. The event lies at 0.5 and 2.5, and only 2.5 is inside, so it fires once.
void Animator::FireEvents(const AnimatorLayer& layer, const std::string& state, float from,
                          float to, bool passesRestart) {
    const AnimatorState* found = StateOf(layer, state);
    if (found == nullptr || found->events.empty() || to <= from) {
        return;
    }
    const float length = LengthOf(layer, state);
    // Every pass the interval touches, so a looping state fires its events each time round.
    const auto firstPass = static_cast<long>(std::floor(from / length));
    const auto lastPass = static_cast<long>(std::floor(to / length));
    for (long pass = firstPass; pass <= lastPass; ++pass) {
        for (const AnimationEvent& event : found->events) {
            const float at =
                (static_cast<float>(pass) + std::clamp(event.time, 0.0f, 1.0f)) * length;
            // An event at 0 in pass 0 belongs to Enter. In later passes it falls on the same
            // instant as an event at 1 of the pass before, but only the latter still fires when
            // the state is being left.
            const bool restart = pass > 0 && event.time <= 0.0f;
            // Open at the start and closed at the end, so an event exactly on a frame boundary is
            // not fired by both frames.
            if (at > from && at <= to && (passesRestart || !restart)) {
                Fire(event.function);
            }
        }
    }
}

float Animator::NormalizedTime(int layer) const {
    if (!controller || layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) {
        return 0.0f;
    }
    const LayerState& current = layers_[static_cast<std::size_t>(layer)];
    return current.seconds /
           LengthOf(controller->layers[static_cast<std::size_t>(layer)], current.state);
}

Animator::Blend Animator::CurrentBlend(int layer) const {
    Blend blend;
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) {
        return blend;
    }
    const LayerState& current = layers_[static_cast<std::size_t>(layer)];
    blend.to = current.state;
    blend.toSeconds = current.seconds;
    // Past its duration a fade is over even though `previous` still holds a name, so `from` stays
    // empty and the weight stays 1. At 0.1 s of a 0.4 s fade the weight is 0.25.
    if (current.fadeDuration > 0.0f && current.fadeElapsed < current.fadeDuration) {
        blend.from = current.previous;
        blend.fromSeconds = current.previousSeconds;
        blend.weight = current.fadeElapsed / current.fadeDuration;
    }
    return blend;
}

const AnimatorState* Animator::FindState(int layer, std::string_view name) const {
    if (!controller || layer < 0 || static_cast<std::size_t>(layer) >= controller->layers.size()) {
        return nullptr;
    }
    for (const AnimatorState& state : controller->layers[static_cast<std::size_t>(layer)].states) {
        if (state.name == name) {
            return &state;
        }
    }
    return nullptr;
}

// Example: 3 s at speed 1.5 is 4.5 s of motion; in a 2 s clip that gives 0.5 when looping and 2
// when not. A negative speed holds the clip at its start.
float Animator::ClipTime(const AnimatorState& state, float seconds, float clipDuration) {
    const float t = std::max(seconds * state.speed, 0.0f);
    if (!(clipDuration > 0.0f)) {
        return 0.0f;
    }
    return state.loop ? std::fmod(t, clipDuration) : std::min(t, clipDuration);
}

void Animator::Enter(std::size_t layer, const std::string& state, float fade) {
    LayerState& current = layers_[layer];
    if (fade > 0.0f) {
        // Interrupting a fade, the new one starts from whichever state showed more.
        const bool fading =
            current.fadeDuration > 0.0f && current.fadeElapsed < current.fadeDuration;
        // In a 0.4 s fade interrupted at 0.1 s, the older state still showed more and remains the
        // source; from 0.2 s on, the current state becomes the source. This must run before the
        // state and its seconds are overwritten below.
        if (!fading || current.fadeElapsed * 2.0f >= current.fadeDuration) {
            current.previous = current.state;
            current.previousSeconds = current.seconds;
        }
        current.fadeElapsed = 0.0f;
        current.fadeDuration = fade;
    } else {
        current.previous.clear();
        current.fadeDuration = 0.0f;
    }
    current.state = state;
    current.seconds = 0.0f;
    // The hook sees the layer already in its new state, and runs before that state's start events.
    // It may change the controller, hence the check that follows.
    if (onStateEntered) {
        onStateEntered(static_cast<int>(layer), state);
    }
    // Events at the very start fire on entry; later ones as the state's time passes them.
    if (!controller || layer >= controller->layers.size()) {
        return;
    }
    if (const AnimatorState* entered = StateOf(controller->layers[layer], state)) {
        for (const AnimationEvent& event : entered->events) {
            if (event.time <= 0.0f) {
                Fire(event.function);
            }
        }
    }
}

void Animator::LateUpdate() {
    // Notices a controller set or removed after Awake by its layer count. A swap to a graph with
    // as many layers keeps the running states until Rebind is called.
    if (!controller || layers_.size() != controller->layers.size()) {
        Rebind();
        if (!controller) {
            return;
        }
    }
    // Held for the frame: an event handler may swap the controller.
    const std::shared_ptr<const AnimatorController> graph = controller;
    const float delta = time().deltaTime();
    for (std::size_t l = 0; l < layers_.size() && l < graph->layers.size(); ++l) {
        const AnimatorLayer& layer = graph->layers[l];
        const float before = layers_[l].seconds;
        layers_[l].seconds += delta;
        if (layers_[l].fadeDuration > 0.0f) {
            layers_[l].previousSeconds += delta;
            layers_[l].fadeElapsed += delta;
        }
        const AnimatorTransition* taken = nullptr;
        // One transition per layer and frame, as the graph is walked in real time.
        for (const AnimatorTransition& transition : layer.transitions) {
            if (!transition.from.empty() && transition.from != layers_[l].state) {
                continue;
            }
            // Without this, such a transition would restart its own state each frame its
            // conditions held, and the state's time would never advance.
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
            // A trigger is only looked at above, so it waits for the exit time: at 0.5 of a 2 s
            // state, one set after 0.3 s is taken once the state reaches 1 s.
            if (transition.exitTime &&
                layers_[l].seconds < *transition.exitTime * LengthOf(layer, layers_[l].state)) {
                continue;
            }
            taken = &transition;
            break;
        }
        // The frame's events of the state being left still fire, but not the start of a pass
        // it will not play.
        FireEvents(layer, layers_[l].state, before, layers_[l].seconds, taken == nullptr);
        if (taken != nullptr) {
            // Consumed before Enter, so a handler that sets the same trigger again on entry does
            // not lose it.
            if (!taken->trigger.empty()) {
                ResetTrigger(taken->trigger);
            }
            Enter(l, taken->to, taken->duration);
        }
    }
}

}  // namespace engine
