#include "engine/message_recipient.h"

#include "engine/game_object.h"

namespace engine {

bool MessageRecipient::Doomed(const Component& component) {
    return component.destroyPending_ || component.gameObject().destroyPending();
}

MessageRecipient::MessageRecipient(Component& component, MessageId id)
    : handle_(component.handle()), component_(&component), id_(id) {}

void MessageRecipient::Resolve(std::uint32_t version) {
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
    stamp_ = version;
}

bool MessageRecipient::DeliverSlowly(const Payload& payload, std::uint32_t stamp) {
    if (Doomed(*component_)) {
        return false;
    }
    // The low bit says the object is inactive: it still receives, but the short way stays
    // closed to it, so that a later destruction (which changes no version) is noticed here.
    const std::uint32_t version = stamp & ~1u;
    if (version != stamp_) {
        Resolve(version);
    }
    if (count_ == 0) {
        return true;
    }
    // Copy what the calls need first: a handler may add listeners to the container that holds
    // this recipient (moving it), change the object's components, or deliver again through
    // this route. Components are only freed between frames, so the targets stay valid; one
    // destroyed by an earlier handler of this delivery is passed over.
    const MessageId id = id_;
    const Target first = first_;
    const std::vector<Target> rest = rest_;
    first.invoke(*first.component, id, payload);
    for (const Target& target : rest) {
        if (!Doomed(*target.component)) {
            target.invoke(*target.component, id, payload);
        }
    }
    return true;
}

}  // namespace engine
