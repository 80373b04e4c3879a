// The base of every behaviour attached to a scene object. The engine calls the lifecycle
// hooks: Awake at creation (once the object is active), OnEnable/OnDisable as it is switched
// on and off, Start before its first Update, Update and LateUpdate each frame,
// OnApplicationPause when the app goes to the background and returns, OnDestroy last.
//
// Message handlers are declared by name, usually in the constructor:
//     Handles("AddPoints", &ScoreDrop::AddPoints);   // void AddPoints(int32_t)
//     Handles("Exit", &Drop_Game::Exit);             // void Exit()
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/handle.h"
#include "engine/message.h"
#include "engine/task_scheduler.h"

namespace engine {

class Engine;
class FrameClock;
class GameObject;
class Input;
class Transform;

class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    [[nodiscard]] GameObject& gameObject() const { return *gameObject_; }
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] Engine& engine() const;
    [[nodiscard]] const FrameClock& time() const;
    [[nodiscard]] const Input& input() const;

    [[nodiscard]] bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    [[nodiscard]] bool isActiveAndEnabled() const;

    [[nodiscard]] ComponentHandle handle() const { return {const_cast<Component*>(this), token_}; }
    template <class T>
    [[nodiscard]] Handle<T> HandleAs() const {
        return Handle<T>(dynamic_cast<T*>(const_cast<Component*>(this)), token_);
    }

    // Tasks and delayed calls owned by this component.
    TaskId StartCoroutine(Task task);
    void StopCoroutine(TaskId id);
    void StopAllCoroutines();
    TaskId Invoke(std::function<void()> call, float delaySeconds);
    void CancelInvoke();

    [[nodiscard]] bool HasHandler(MessageId id) const;
    // Runs this component's handler for `id`, if it has one; true when one ran.
    bool Receive(MessageId id, const Payload& payload);

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnApplicationPause(bool /*pauseStatus*/) {}
    virtual void OnDestroy() {}

    template <class C>
    void Handles(std::string_view name, void (C::*method)()) {
        AddHandler(name, [this, method](const Payload&) { (static_cast<C*>(this)->*method)(); });
    }

    template <class C, class Arg>
    void Handles(std::string_view name, void (C::*method)(Arg)) {
        using Value = std::remove_cvref_t<Arg>;
        static_assert(std::is_same_v<Value, std::int32_t> || std::is_same_v<Value, bool> ||
                          std::is_same_v<Value, std::string>,
                      "a handler takes nothing, an int32_t, a bool or a string");
        AddHandler(name, [this, method, handlerName = std::string(name)](const Payload& payload) {
            if (const Value* value = std::get_if<Value>(&payload)) {
                (static_cast<C*>(this)->*method)(*value);
            } else {
                ReportPayloadMismatch(handlerName, PayloadKindName(Payload(Value{})), payload);
            }
        });
    }

private:
    friend class Engine;
    friend class GameObject;

    struct Handler {
        MessageId id = 0;
        std::function<void(const Payload&)> call;
    };

    void AddHandler(std::string_view name, std::function<void(const Payload&)> call);
    void ReportPayloadMismatch(std::string_view name, std::string_view wanted,
                               const Payload& got) const;

    GameObject* gameObject_;
    std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
    std::vector<Handler> handlers_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable delivered and no OnDisable since
    bool started_ = false;
    bool destroyPending_ = false;
};

namespace detail {
// The object a component is being constructed for, so constructors can reach gameObject().
class ConstructingScope {
public:
    explicit ConstructingScope(GameObject* object);
    ~ConstructingScope();
    ConstructingScope(const ConstructingScope&) = delete;
    ConstructingScope& operator=(const ConstructingScope&) = delete;

private:
    GameObject* previous_;
};
}  // namespace detail

}  // namespace engine
