#include "engine/message_recipient.h"

#include "engine/game_object.h"

namespace engine {

MessageRecipient::MessageRecipient(Component& component, MessageId id)
    : handle_(component.handle()), component_(&component), id_(id) {}

void MessageRecipient::Resolve(std::uint32_t stamp) {
    count_ = 0;
    rest_.clear();
    for (const auto& component : component_->gameObject().components()) {
        if (component->destroyPending_) {
            continue;
        }
        if (const MessageHandler* handler = component->FindHandler(id_)) {
            const Target target{component.get(), handler->invoke};
            if (count_++ == 0) {
                first_ = target;
            } else {
                rest_.push_back(target);
            }
        }
    }
    stamp_ = stamp;
}

void MessageRecipient::DeliverSlowly(const Payload& payload, std::uint32_t stamp) {
    if ((stamp & 1u) != 0) {
        return;  // the object is inactive or being destroyed
    }
    if (stamp != stamp_) {
        Resolve(stamp);
    }
    // Copy the targets before the calls: a handler may change the object's components, and a
    // nested delivery may then resolve this route again. Components are only freed between
    // frames, so the targets resolved before the calls stay valid for this delivery.
    if (count_ == 0) {
        return;
    }
    const Target first = first_;
    const std::vector<Target> rest = rest_;
    first.invoke(*first.component, id_, payload);
    for (const Target& target : rest) {
        target.invoke(*target.component, id_, payload);
    }
}

}  // namespace engine
