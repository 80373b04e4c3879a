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
    // in component order, whether the object is active or not. False when the listening
    // component or its object has been destroyed (or is about to be, this frame). Nothing of
    // this recipient is read once a handler runs, so a handler may add recipients to the
    // container that holds this one.
    bool Deliver(const Payload& payload) {
        if (handle_.life().expired()) {
            return false;
        }
        // Only a route resolved for a receiving object, unchanged since, takes the short way.
        const std::uint32_t stamp = component_->routeStamp_;
        if (stamp == stamp_ && count_ == 1) {
            first_.invoke(*first_.component, id_, payload);
            return true;
        }
        return DeliverSlowly(payload, stamp);
    }

  private:
    struct Target {
        Component* component = nullptr;
        MessageHandler::Invoke invoke = nullptr;
    };

    // The component, or its object, is destroyed or will be at the end of this frame.
    [[nodiscard]] static bool Doomed(const Component& component);
    bool DeliverSlowly(const Payload& payload, std::uint32_t stamp);
    void Resolve(std::uint32_t version);

    ComponentHandle handle_;
    Component* component_;
    MessageId id_;
    // The handler-set version (an even stamp) the targets were resolved for; odd until then.
    std::uint32_t stamp_ = ~0u;
    std::uint32_t count_ = 0;
    Target first_;              // the usual case: one component answers
    std::vector<Target> rest_;  // the others, in component order
};

}  // namespace engine
