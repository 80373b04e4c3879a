// The 2D contact world of an engine, on a scene object of its own. After every component's
// Update it places each collider's body where its object is, steps Box2D, and then delivers
// the contacts that began during the step: each pair whole, one pair after the other, in the
// order Box2D found them. Within a pair the member that is not dynamic hears first, so a
// moving object that runs into the dynamic one reacts before that one does. Only live
// objects hear: an object destroyed or switched off by an earlier delivery hears nothing more,
// and nothing is delivered about a collider that is gone.
#pragma once

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

class b2World;

namespace engine {

class Collider2D;

class Physics2DWorld : public Component {
  public:
    Physics2DWorld();
    ~Physics2DWorld() override;

    // The world of `engine`, made on an object of the active scene when there is none.
    [[nodiscard]] static Physics2DWorld& Of(Engine& engine);

    // The step of this frame; normally run by LateUpdate, public for tools and benchmarks.
    void Step(float deltaTime);

    [[nodiscard]] int bodyCount() const;
    // Pairs that began during the last step (before delivery dropped any).
    [[nodiscard]] int lastContactCount() const { return lastContactCount_; }

  protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    friend class Collider2D;
    struct Listener;
    struct Pair {
        Handle<Collider2D> a;
        Handle<Collider2D> b;
    };

    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);
    void Place(Collider2D& collider);
    void Deliver(const Handle<Collider2D>& to, const Handle<Collider2D>& other);

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::vector<Handle<Collider2D>> colliders_;
    std::vector<Pair> began_;
    int lastContactCount_ = 0;
};

}  // namespace engine
