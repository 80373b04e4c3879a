/*
 * Binds a component to its game object, passes its enabling, coroutines and timers on to the
 * engine, and dispatches messages through a small table of handlers. The owning object comes from
 * a thread-local pointer, so a ConstructingScope has to surround the construction of each
 * component. Messages reach a handler by interned id: AddHandler fills the table, and Receive
 * looks the id up and calls.
 */
#include "engine/component.h"

#include <algorithm>
#include <cassert>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace engine {
namespace {
thread_local GameObject* constructingFor = nullptr;
}  // namespace

namespace detail {
// The previous object is kept for nesting: if a constructor adds a component to another object,
// the outer one is current again afterwards.
ConstructingScope::ConstructingScope(GameObject* object) : previous_(constructingFor) {
    constructingFor = object;
}
ConstructingScope::~ConstructingScope() {
    constructingFor = previous_;
}
}  // namespace detail

// Bound before derived constructors run, so they can already use engine(), as AudioSource does to
// get its voice.
Component::Component() : gameObject_(constructingFor) {
    assert(gameObject_ != nullptr && "components are made with GameObject::AddComponent<T>()");
}

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}
Engine& Component::engine() const {
    return gameObject_->engine();
}
const FrameClock& Component::time() const {
    return engine().clock();
}
const Input& Component::input() const {
    return engine().input();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    // Recorded even when the engine is not told, as on an inactive object or before awakening.
    enabled_ = enabled;
    if (!gameObject_->activeInHierarchy() || !awoken_ || destroyPending_) {
        return;
    }
    if (enabled) {
        engine().Enable(*this);
    } else {
        engine().Disable(*this);
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyPending_ && gameObject_->activeInHierarchy();
}

TaskId Component::StartCoroutine(Task task) {
    // Checks the object, not enabled_: a disabled component on an active object can still start
    // one. A result of 0 means not started.
    if (!gameObject_->activeInHierarchy() || destroyPending_) {
        log::Warning("Coroutine not started: \"" + gameObject_->name() + "\" is inactive");
        return 0;
    }
    return engine().tasks().Start(std::move(task), handle());
}

void Component::StopCoroutine(TaskId id) {
    engine().tasks().Stop(id);
}
void Component::StopAllCoroutines() {
    engine().tasks().StopAll(this);
}

TaskId Component::Invoke(std::function<void()> call, float delaySeconds) {
    // No activity check here, unlike StartCoroutine.
    return engine().tasks().Invoke(std::move(call), delaySeconds, handle());
}

void Component::CancelInvoke() {
    engine().tasks().CancelInvokes(this);
}

bool Component::HasHandler(MessageId id) const {
    return FindHandler(id) != nullptr;
}

// AddHandler keeps ids unique, so the first match is the only one. The pointer is good only until
// the table grows.
const MessageHandler* Component::FindHandler(MessageId id) const {
    for (const MessageHandler& handler : handlers_) {
        if (handler.id == id) {
            return &handler;
        }
    }
    return nullptr;
}

bool Component::Receive(MessageId id, const Payload& payload) {
    const MessageHandler* handler = FindHandler(id);
    if (handler == nullptr) {
        return false;
    }
    // Read before the call: the handler may declare more handlers, which can move the table.
    const MessageHandler::Invoke invoke = handler->invoke;
    invoke(*this, id, payload);
    return true;
}

void Component::AddHandler(std::string_view name, MessageHandler::Invoke invoke) {
    const MessageId id = InternMessageName(name);
    // Bumped for a replaced handler as well as for a new one.
    gameObject_->BumpHandlersVersion();
    for (MessageHandler& handler : handlers_) {
        if (handler.id == id) {
            handler.invoke = invoke;  // a later declaration replaces an earlier one
            return;
        }
    }
    handlers_.push_back(MessageHandler{id, invoke});
}

void Component::ReportPayloadMismatch(MessageId id, std::string_view wanted,
                                      const Payload& got) const {
    log::Warning("Handler \"" + std::string(MessageName(id)) + "\" on \"" + gameObject_->name() +
                 "\" takes " + std::string(wanted) + " but was sent " +
                 std::string(PayloadKindName(got)) + "; not called");
}

}  // namespace engine
