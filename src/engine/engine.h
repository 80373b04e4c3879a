// The portable engine: one instance runs the scenes frame by frame on the main loop. A
// backend builds a FrameInput for each frame and calls Step; everything the scenes do happens
// inside Step, in a fixed order:
//   1. the app's pause or resume, if it changed (OnApplicationPause)
//   2. work posted from other threads, then the frame-start hooks (service polling)
//   3. (paused: stop here) clock and input for the new frame
//   4. Start of new components, then Update of all, in creation order
//   5. tasks and delayed calls that are due
//   6. LateUpdate
//   7. destroyed objects are swept; a requested scene load replaces the scene
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/frame_clock.h"
#include "engine/frame_input.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/main_loop_queue.h"
#include "engine/random.h"
#include "engine/render/render_list.h"
#include "engine/scene_manager.h"
#include "engine/task_scheduler.h"

namespace engine {

class Engine {
  public:
    // Without a seed, a fresh one is drawn; either way it is logged so the run can be replayed.
    explicit Engine(std::optional<std::uint64_t> seed = std::nullopt);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void Step(const FrameInput& frame);

    [[nodiscard]] FrameClock& clock() { return clock_; }
    [[nodiscard]] const FrameClock& clock() const { return clock_; }
    [[nodiscard]] const Input& input() const { return input_; }
    [[nodiscard]] SceneManager& scenes() { return scenes_; }
    [[nodiscard]] TaskScheduler& tasks() { return tasks_; }
    [[nodiscard]] MainLoopQueue& mainLoop() { return mainLoop_; }
    [[nodiscard]] Random& random() { return random_; }
    // The one mixer: the audio backend pulls samples from it on its own thread.
    [[nodiscard]] AudioMixer& audio() { return audio_; }
    // Immediate-mode items for this frame only (diagnostic labels), drawn above everything;
    // emptied at the start of each frame.
    [[nodiscard]] std::vector<DrawItem>& overlay() { return overlay_; }
    [[nodiscard]] bool paused() const { return paused_; }
    // Runs `hook` at the start of every frame, paused or not: services that advance on the
    // main loop (HTTP transfers) poll here.
    void OnFrameStart(std::function<void()> hook) { frameStartHooks_.push_back(std::move(hook)); }
    // True while Step runs; requests made between frames belong to the next frame.
    [[nodiscard]] bool inFrame() const { return inFrame_; }

    // A new object in the active scene, or under `parent`.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Marks the object and its descendants; they are swept at the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Keeps the object's root, with everything under it, across scene loads.
    void DontDestroyOnLoad(GameObject& object);

    // The first active object with this name, persistent objects first, in creation order.
    [[nodiscard]] GameObject* Find(std::string_view name) const;
    template <class T>
    [[nodiscard]] T* FindObjectOfType() const {
        for (Component* component : components_) {
            if (component != nullptr && component->gameObject_->activeInHierarchy_) {
                if (auto* found = dynamic_cast<T*>(component)) {
                    return found;
                }
            }
        }
        return nullptr;
    }

    // While a batch is open, Awake and OnEnable of new components wait until it closes, so a
    // builder can fill a component's fields before it wakes. Batches nest.
    class AwakeBatch {
      public:
        explicit AwakeBatch(Engine& engine);
        ~AwakeBatch();
        AwakeBatch(const AwakeBatch&) = delete;
        AwakeBatch& operator=(const AwakeBatch&) = delete;

      private:
        Engine& engine_;
    };
    [[nodiscard]] AwakeBatch DeferAwake() { return AwakeBatch(*this); }

    [[nodiscard]] std::size_t componentCount() const;

  private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;

    void StepFrame(const FrameInput& frame);
    void OnComponentAttached(Component& component);
    void Wake(Component& component);
    void Enable(Component& component);
    void Disable(Component& component);
    void PropagateActive(GameObject& object, bool parentActive);
    void SweepDestroyed();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void RemoveFromHierarchy(GameObject& object);
    void DeliverPause(bool paused);
    void CompactComponents();

    AudioMixer audio_;  // before the scenes, so sources can release their voices
    FrameClock clock_;
    Input input_;
    Random random_;
    MainLoopQueue mainLoop_;
    TaskScheduler tasks_{clock_};
    std::vector<Component*> components_;  // creation order; nullptr once destroyed
    std::vector<ComponentHandle> awaitingAwake_;
    std::vector<std::function<void()>> frameStartHooks_;
    std::vector<DrawItem> overlay_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    int awakeBatchDepth_ = 0;
    bool paused_ = false;
    bool inFrame_ = false;
    bool shuttingDown_ = false;
    std::size_t destroyedSlots_ = 0;
    SceneManager scenes_{*this};  // last: its scenes are unloaded while the rest still exists
};

}  // namespace engine
