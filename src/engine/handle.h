// Weak references to scene objects and components that can tell a destroyed target from a
// live one. Objects and components are owned through shared pointers made together with
// their control block; a handle holds only a weak reference, so it never keeps its target
// alive, never dangles, and a new target at a freed address is never mistaken for it.
#pragma once

#include <memory>

namespace engine {

class GameObject;
class Component;

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(T* target, std::weak_ptr<const void> life) : target_(target), life_(std::move(life)) {}

    [[nodiscard]] bool IsAlive() const { return target_ != nullptr && !life_.expired(); }
    // The target, or nullptr once it has been destroyed.
    [[nodiscard]] T* Get() const { return IsAlive() ? target_ : nullptr; }
    [[nodiscard]] T* operator->() const { return Get(); }
    explicit operator bool() const { return IsAlive(); }

    // The raw address, valid or not: for identity checks together with IsAlive().
    [[nodiscard]] const void* Address() const { return target_; }
    [[nodiscard]] const std::weak_ptr<const void>& life() const { return life_; }
    friend bool operator==(const Handle& a, const Handle& b) {
        return a.target_ == b.target_ && !a.life_.owner_before(b.life_) &&
               !b.life_.owner_before(a.life_);
    }

    template <class U>
    [[nodiscard]] Handle<U> As() const {
        return Handle<U>(dynamic_cast<U*>(Get()), life_);
    }

  private:
    T* target_ = nullptr;
    std::weak_ptr<const void> life_;
};

using ObjectHandle = Handle<GameObject>;
using ComponentHandle = Handle<Component>;

}  // namespace engine
