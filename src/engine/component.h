// The base of every behaviour attached to a scene object. The engine calls the lifecycle
// hooks: Awake at creation (once the object is active), OnEnable/OnDisable as it is switched
// on and off, Start before its first Update, Update and LateUpdate each frame,
// OnApplicationPause when the app goes to the background and returns, OnDestroy last.
//
// Message handlers are declared by name, usually in the constructor:
//     Handles<&ScoreDrop::AddPoints>("AddPoints");   // void AddPoints(int32_t)
//     Handles<&Drop_Game::Exit>("Exit");             // void Exit()
#pragma once

#include <array>
#include <cstddef>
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

class Component;

// A handler declared by a component: a function made for that one method, so delivery is a
// single indirect call that calls the method directly.
struct MessageHandler {
    using Invoke = void (*)(Component&, MessageId, const Payload&);
    MessageId id = 0;
    Invoke invoke = nullptr;
};

namespace detail {
template <class>
struct HandlerSignature;
template <class C>
struct HandlerSignature<void (C::*)()> {
    using Class = C;
};
template <class C, class A>
struct HandlerSignature<void (C::*)(A)> {
    using Class = C;
    using Value = std::remove_cvref_t<A>;
    static_assert(std::is_same_v<Value, std::int32_t> || std::is_same_v<Value, bool> ||
                      std::is_same_v<Value, std::string>,
                  "a handler takes nothing, an int32_t, a bool or a string");
};
}  // namespace detail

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

    // Empty (not alive) while the constructor runs: handles exist from attachment on.
    [[nodiscard]] ComponentHandle handle() const { return {const_cast<Component*>(this), self_}; }
    template <class T>
    [[nodiscard]] Handle<T> HandleAs() const {
        return Handle<T>(dynamic_cast<T*>(const_cast<Component*>(this)), self_);
    }

    // Tasks and delayed calls owned by this component.
    TaskId StartCoroutine(Task task);
    void StopCoroutine(TaskId id);
    void StopAllCoroutines();
    TaskId Invoke(std::function<void()> call, float delaySeconds);
    void CancelInvoke();

    [[nodiscard]] bool HasHandler(MessageId id) const;
    [[nodiscard]] const MessageHandler* FindHandler(MessageId id) const;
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

    template <auto Method>
    void Handles(std::string_view name) {
        AddHandler(name, &InvokeHandler<Method>);
    }

  private:
    friend class Engine;
    friend class GameObject;

    friend class MessageRecipient;

    template <class Value>
    static constexpr std::string_view KindNameOf() {
        if constexpr (std::is_same_v<Value, std::int32_t>) {
            return "int";
        } else if constexpr (std::is_same_v<Value, bool>) {
            return "bool";
        } else {
            return "string";
        }
    }

    template <auto Method>
    static void InvokeHandler(Component& component, MessageId id, const Payload& payload) {
        using Signature = detail::HandlerSignature<decltype(Method)>;
        auto& self = static_cast<typename Signature::Class&>(component);
        if constexpr (requires { typename Signature::Value; }) {
            using Value = typename Signature::Value;
            if (const Value* value = std::get_if<Value>(&payload)) {
                (self.*Method)(*value);
            } else {
                component.ReportPayloadMismatch(id, KindNameOf<Value>(), payload);
            }
        } else {
            (self.*Method)();
        }
    }

    void AddHandler(std::string_view name, MessageHandler::Invoke invoke);
    // Out of line and cold, so the handler thunks stay small.
    [[gnu::cold, gnu::noinline]] void ReportPayloadMismatch(MessageId id, std::string_view wanted,
                                                            const Payload& got) const;

    GameObject* gameObject_;
    std::weak_ptr<const void> self_;
    std::vector<MessageHandler> handlers_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable delivered and no OnDisable since
    bool started_ = false;
    bool destroyPending_ = false;
    // The object's message state mirrored here, so a cached route checks one word of the
    // listening component's own memory: the version of the object's handler set, shifted
    // left, with the low bit set while the object receives nothing (inactive or being
    // destroyed).
    [[nodiscard]] bool objectReceives() const { return (routeStamp_ & 1u) == 0; }
    void SetObjectReceives(bool receives) {
        routeStamp_ = (routeStamp_ & ~1u) | (receives ? 0u : 1u);
    }
    void SetRouteVersion(std::uint32_t version) {
        routeStamp_ = (version << 1) | (routeStamp_ & 1u);
    }
    std::uint32_t routeStamp_ = 0;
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
