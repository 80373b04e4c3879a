// Weak references to scene objects and components that can tell a destroyed target from a
// live one. The engine flips the shared token when the target is destroyed; a handle never
// keeps its target alive and never dangles.
#pragma once

#include <memory>

namespace engine {

class GameObject;
class Component;

struct LifeToken {
    bool alive = true;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* target, std::shared_ptr<const LifeToken> token)
        : target_(target), token_(std::move(token)) {}

    [[nodiscard]] bool IsAlive() const { return target_ != nullptr && token_ && token_->alive; }
    // The target, or nullptr once it has been destroyed.
    [[nodiscard]] T* Get() const { return IsAlive() ? target_ : nullptr; }
    [[nodiscard]] T* operator->() const { return Get(); }
    explicit operator bool() const { return IsAlive(); }

    // The raw address, valid or not. A destroyed target's address may be reused by a new
    // object, so identity needs IsAlive() too, or operator==.
    [[nodiscard]] const void* Address() const { return target_; }
    // The same target: equal addresses and the same life token, so a new object at a
    // destroyed one's address is not mistaken for it.
    friend bool operator==(const Handle& a, const Handle& b) {
        return a.target_ == b.target_ && a.token_ == b.token_;
    }

    template <class U>
    [[nodiscard]] Handle<U> As() const {
        return Handle<U>(dynamic_cast<U*>(Get()), token_);
    }

private:
    T* target_ = nullptr;
    std::shared_ptr<const LifeToken> token_;
};

using ObjectHandle = Handle<GameObject>;
using ComponentHandle = Handle<Component>;

}  // namespace engine
