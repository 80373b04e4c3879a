// A cached route for one message name to the handlers on one component's object. Senders
// that deliver the same message to the same listeners again and again (the event bus) keep
// one per listener, so a delivery reads only the listening component's memory and calls the
// handlers directly; the route is resolved again whenever the object's components or
// handlers change.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/message.h"

namespace engine {

class MessageRecipient {
  public:
    MessageRecipient(Component& component, MessageId id);

    [[nodiscard]] bool IsAlive() const { return handle_.IsAlive(); }
    [[nodiscard]] const ComponentHandle& handle() const { return handle_; }

    // Calls the handler named by the message on every component of the object that has one,
    // in component order; an inactive object receives nothing. False when the listening
    // component has been destroyed. Nothing of this recipient is read once a handler runs,
    // so a handler may add recipients to the container that holds this one.
    bool Deliver(const Payload& payload) {
        if (handle_.life().expired()) {
            return false;
        }
        const std::uint32_t stamp = component_->routeStamp_;
        if (stamp == stamp_ && count_ == 1) {
            first_.invoke(*first_.component, id_, payload);
            return true;
        }
        DeliverSlowly(payload, stamp);
        return true;
    }

  private:
    struct Target {
        Component* component = nullptr;
        MessageHandler::Invoke invoke = nullptr;
    };

    void DeliverSlowly(const Payload& payload, std::uint32_t stamp);
    void Resolve(std::uint32_t stamp);

    ComponentHandle handle_;
    Component* component_;
    MessageId id_;
    std::uint32_t stamp_ = ~0u;  // the listener's route stamp when the targets were resolved
    std::uint32_t count_ = 0;
    Target first_;              // the usual case: one component answers
    std::vector<Target> rest_;  // the others, in component order
};

}  // namespace engine
