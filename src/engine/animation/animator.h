// A character's animation controller: named triggers and bool flags set by components, and
// per layer a current state that follows the controller's transitions. The states advance in
// LateUpdate, after every component's Update, so a trigger fired in a frame takes effect in
// that same frame, as seen by the next frame's updates.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/component.h"

namespace engine {

class Animator : public Component {
  public:
    std::shared_ptr<const AnimatorController> controller;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    [[nodiscard]] bool GetBool(std::string_view name) const;
    [[nodiscard]] bool IsTriggerSet(std::string_view name) const;

    // The current state of `layer`; "" for a layer the controller does not have.
    [[nodiscard]] const std::string& CurrentStateName(int layer = 0) const;
    [[nodiscard]] bool IsInState(int layer, std::string_view name) const {
        return CurrentStateName(layer) == name;
    }
    // Passes through the current state of `layer` so far (1.5 = halfway through the second).
    [[nodiscard]] float NormalizedTime(int layer = 0) const;

    // What a layer shows: the current state `to` and, while a cross-fade runs, the state `from`
    // it fades out of; `weight` is the current state's share, 0 to 1 over the transition's
    // duration (1 when no fade runs). Seconds are the time spent in each state.
    struct Blend {
        std::string from;
        float fromSeconds = 0.0f;
        std::string to;
        float toSeconds = 0.0f;
        float weight = 1.0f;
    };
    [[nodiscard]] Blend CurrentBlend(int layer = 0) const;
    // The state of `layer` named `name`, or nullptr.
    [[nodiscard]] const AnimatorState* FindState(int layer, std::string_view name) const;
    // Seconds into a state's clip of `clipDuration` after `seconds` in the state: at the
    // state's speed, starting over if it loops, else held at its end.
    [[nodiscard]] static float ClipTime(const AnimatorState& state, float seconds,
                                        float clipDuration);

    // Called whenever a layer enters a state: (layer, state). Other components hook in here.
    std::function<void(int, const std::string&)> onStateEntered;

    // Calls `handler` whenever an animation event named `function` fires, in order of
    // registration; an event with no handler is ignored.
    void AddEventHandler(std::string_view function, std::function<void()> handler);

    // Puts every layer in its default state; Awake does it too.
    void Rebind();

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    struct LayerState {
        std::string state;
        float seconds = 0.0f;
        std::string previous;  // fading out, while fadeDuration > 0
        float previousSeconds = 0.0f;
        float fadeElapsed = 0.0f;
        float fadeDuration = 0.0f;
    };
    [[nodiscard]] float LengthOf(const AnimatorLayer& layer, const std::string& state) const;
    void Enter(std::size_t layer, const std::string& state, float fade = 0.0f);
    [[nodiscard]] const AnimatorState* StateOf(const AnimatorLayer& layer,
                                               const std::string& state) const;
    // Fires the events of the state whose times fall in (from, to] seconds of it; the start
    // events of later passes only when `passesRestart` (the state is not being left).
    void FireEvents(const AnimatorLayer& layer, const std::string& state, float from, float to,
                    bool passesRestart);
    void Fire(const std::string& function);

    std::vector<LayerState> layers_;
    std::set<std::string, std::less<>> triggers_;
    std::map<std::string, bool, std::less<>> flags_;
    std::multimap<std::string, std::function<void()>, std::less<>> eventHandlers_;
};

}  // namespace engine
