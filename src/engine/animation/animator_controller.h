// The graph of a character's animation controller: per layer, its states and the
// transitions between them on triggers, bool flags and exit time. Scene data: each scene's
// builder makes the graph of its characters.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// A moment in a state's motion that calls the handlers registered under `function`: a landing
// kicks up dust, a spin throws stars. It fires on every pass of the state.
struct AnimationEvent {
    // Fraction of one pass, 0 (as the state is entered) to 1.
    float time = 0.0f;
    std::string function;
};

struct AnimatorState {
    std::string name;
    // Seconds one pass of the state's motion takes; exit times are fractions of it.
    float length = 1.0f;
    std::vector<AnimationEvent> events = {};
    // The model's animation clip the state plays, how fast (1 = as authored) and whether it
    // starts over at its end (else it holds its last pose).
    std::string clip = {};
    float speed = 1.0f;
    bool loop = false;
};

struct AnimatorTransition {
    // The state it leaves; empty for a transition from any state.
    std::string from;
    std::string to;
    // Conditions, all of which must hold. A trigger is consumed when the transition is taken.
    std::string trigger;
    std::optional<std::pair<std::string, bool>> flag;
    // Fraction of the source state's length after which it may be taken (1 = one full pass).
    std::optional<float> exitTime;
    // Seconds over which the state being left fades out as the new one fades in.
    float duration = 0.0f;
};

struct AnimatorLayer {
    std::string name;
    std::string defaultState;
    std::vector<AnimatorState> states;
    // Tried in order; the first whose conditions hold is taken.
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorController {
    std::vector<AnimatorLayer> layers;
};

}  // namespace engine
