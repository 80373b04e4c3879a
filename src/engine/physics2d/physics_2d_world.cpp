/*
 * Uses Box2D to notice when a trigger begins to overlap another collider, and tells the listeners
 * on both objects; it does not move the objects. Add gives each collider a body, Place brings that
 * body to the object's transform before every step, and the contact listener notes new pairs in
 * began_. Step delivers the pairs after Box2D has finished, as handles that are looked up again
 * each time, because a handler may destroy either side.
 */
#include "engine/physics2d/physics_2d_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <map>

#include "engine/engine.h"
#include "engine/physics2d/collider_2d.h"
#include "engine/physics2d/rigidbody_2d.h"

namespace engine {
namespace {

// Main loop only: the world of each engine, so colliders find it without a search.
std::map<const Engine*, Handle<Physics2DWorld>>& Worlds() {
    static std::map<const Engine*, Handle<Physics2DWorld>> worlds;
    return worlds;
}

Collider2D* ColliderOf(b2Fixture* fixture) {
    // Reads back the address that Place stored when it made the fixture.
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

bool Receives(const GameObject& object) {
    return object.activeInHierarchy() && !object.destroyPending();
}

glm::vec2 ScaleOf(const glm::mat4& world) {
    // The length of a matrix column is the scale along that axis, without its sign, so a mirrored
    // object also gives a positive scale.
    return {glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1]))};
}

float AngleOf(const glm::mat4& world) {
    // The direction of the x axis gives the turn: a column of (0, 1) means pi / 2.
    return std::atan2(world[0][1], world[0][0]);
}

}  // namespace

struct Physics2DWorld::Listener : b2ContactListener {
    std::vector<Pair>* began = nullptr;
    // Box2D calls this inside its step, while the world is locked against adding or destroying
    // bodies, so the pair is only noted. Pairs of two solid colliders are dropped.
    void BeginContact(b2Contact* contact) override {
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        if (a == nullptr || b == nullptr || !(a->isTrigger || b->isTrigger)) {
            return;
        }
        began->push_back({a->HandleAs<Collider2D>(), b->HandleAs<Collider2D>()});
    }
};

Physics2DWorld::Physics2DWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      listener_(std::make_unique<Listener>()) {
    listener_->began = &began_;
    world_->SetContactListener(listener_.get());
}

Physics2DWorld::~Physics2DWorld() = default;

Physics2DWorld& Physics2DWorld::Of(Engine& engine) {
    // An engine not seen before gets an empty handle here, which reads as null; Awake fills in the
    // entry.
    if (Physics2DWorld* world = Worlds()[&engine].Get()) {
        return *world;
    }
    return engine.CreateObject("Physics2D").AddComponent<Physics2DWorld>();
}

void Physics2DWorld::Awake() {
    Worlds()[&engine()] = HandleAs<Physics2DWorld>();
}

void Physics2DWorld::OnDestroy() {
    // Colliders can outlive the world. With both pointers cleared, their OnDisable no longer calls
    // into it.
    for (const auto& handle : colliders_) {
        if (Collider2D* collider = handle.Get()) {
            collider->body_ = nullptr;
            collider->world_ = nullptr;
        }
    }
    colliders_.clear();
    auto& worlds = Worlds();
    // The entry goes only if it still names this world, since another world's Awake may have
    // replaced it.
    if (auto it = worlds.find(&engine()); it != worlds.end() && it->second.Address() == this) {
        worlds.erase(it);
    }
}

int Physics2DWorld::bodyCount() const {
    return world_->GetBodyCount();
}

void Physics2DWorld::Add(Collider2D& collider) {
    const auto* rigidbody = collider.gameObject().GetComponent<Rigidbody2D>();
    b2BodyDef def;
    // Without a Rigidbody2D the body is static. Box2D makes contacts only where at least one body
    // is dynamic, so two static or kinematic colliders do not report each other.
    def.type = rigidbody == nullptr                                ? b2_staticBody
               : rigidbody->bodyType == RigidbodyType2D::Dynamic   ? b2_dynamicBody
               : rigidbody->bodyType == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                                   : b2_staticBody;
    if (rigidbody != nullptr) {
        def.gravityScale = rigidbody->gravityScale;
        def.allowSleep = rigidbody->sleepingAllowed;
    }
    const glm::mat4 world = collider.transform().LocalToWorld();
    def.position.Set(world[3][0], world[3][1]);
    def.angle = AngleOf(world);
    collider.body_ = world_->CreateBody(&def);
    collider.world_ = this;
    collider.bodyDynamic_ = def.type == b2_dynamicBody;
    // Zero differs from the scale of any object with an area, so the call to Place below builds
    // the first fixture.
    collider.builtScale_ = glm::vec2(0.0f);
    colliders_.push_back(collider.HandleAs<Collider2D>());
    Place(collider);
}

void Physics2DWorld::Remove(Collider2D& collider) {
    if (collider.body_ != nullptr) {
        world_->DestroyBody(collider.body_);
        collider.body_ = nullptr;
        collider.world_ = nullptr;
    }
    // Handles that have died are swept out in the same pass.
    std::erase_if(colliders_, [&](const Handle<Collider2D>& handle) {
        return handle.Address() == &collider || !handle.IsAlive();
    });
}

void Physics2DWorld::Place(Collider2D& collider) {
    b2Body* body = collider.body_;
    const glm::mat4 world = collider.transform().LocalToWorld();
    const glm::vec2 scale = ScaleOf(world);
    // Only a change of scale rebuilds the fixture: a new size, radius, offset, shape or isTrigger
    // waits for that or for the collider to be enabled again. A rebuild also ends the old
    // contacts, so an overlap that still lasts is reported once more.
    if (scale != collider.builtScale_) {
        // The shape is made for the object's scale, so a scaled object keeps its area.
        while (b2Fixture* fixture = body->GetFixtureList()) {
            body->DestroyFixture(fixture);
        }
        b2FixtureDef fixture;
        fixture.isSensor = collider.isTrigger;
        fixture.density = 1.0f;
        fixture.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider);
        const b2Vec2 centre(collider.offset.x * scale.x, collider.offset.y * scale.y);
        b2PolygonShape box;
        b2CircleShape circle;
        if (collider.shape == Collider2D::Shape::Box) {
            // SetAsBox takes half extents: a size of 2 at scale 3 gives 3. The lower bound keeps a
            // flat box from losing its area.
            box.SetAsBox(std::max(0.005f, 0.5f * collider.size.x * scale.x),
                         std::max(0.005f, 0.5f * collider.size.y * scale.y), centre, 0.0f);
            fixture.shape = &box;
        } else {
            circle.m_p = centre;
            // A circle cannot stretch into an ellipse, so the larger scale counts: radius 0.5 at
            // scale 2 by 1 gives 1.
            circle.m_radius = std::max(0.005f, collider.radius * std::max(scale.x, scale.y));
            fixture.shape = &circle;
        }
        body->CreateFixture(&fixture);
        collider.builtScale_ = scale;
    }
    const b2Vec2 position(world[3][0], world[3][1]);
    const float angle = AngleOf(world);
    const b2Vec2& now = body->GetPosition();
    // A body already in place skips SetTransform and the broad-phase update that comes with it.
    if (now.x != position.x || now.y != position.y || body->GetAngle() != angle) {
        body->SetTransform(position, angle);
    }
    if (collider.bodyDynamic_) {
        // The transform leads: what the step integrated is dropped.
        body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        body->SetAngularVelocity(0.0f);
    }
}

void Physics2DWorld::LateUpdate() {
    Step(time().deltaTime());
}

void Physics2DWorld::Step(float deltaTime) {
    // Dead handles must go first, as the loop below uses Get() without a null check.
    std::erase_if(colliders_, [](const Handle<Collider2D>& handle) { return !handle.IsAlive(); });
    for (const auto& handle : colliders_) {
        Collider2D* collider = handle.Get();
        if (collider->body_ != nullptr) {
            Place(*collider);
        }
    }
    began_.clear();
    // BeginContact fills began_ during this call, which is why it is emptied just before. A delta
    // time of 0 still becomes a step of 0.0001 seconds.
    world_->Step(std::max(deltaTime, 1e-4f), 1, 1);
    lastContactCount_ = static_cast<int>(began_.size());
    // Deliveries may add and remove colliders, which Box2D allows outside its step; the pairs
    // are copied out first so a nested step cannot touch them.
    const std::vector<Pair> pairs = std::move(began_);
    began_.clear();
    for (const Pair& pair : pairs) {
        const Collider2D* a = pair.a.Get();
        const Collider2D* b = pair.b.Get();
        if (a == nullptr || b == nullptr) {
            continue;
        }
        // Both sides are told, the one that is not dynamic first: a dynamic `a` with a static `b`
        // is swapped, while two dynamic ones keep Box2D's order.
        const bool aFirst = !a->bodyDynamic_ || b->bodyDynamic_;
        const Pair ordered = aFirst ? pair : Pair{pair.b, pair.a};
        Deliver(ordered.a, ordered.b);
        Deliver(ordered.b, ordered.a);
    }
}

void Physics2DWorld::Deliver(const Handle<Collider2D>& to, const Handle<Collider2D>& other) {
    Collider2D* receiver = to.Get();
    Collider2D* source = other.Get();
    // Tested for each delivery, since an earlier handler in the same step may have disabled or
    // destroyed either collider.
    if (receiver == nullptr || source == nullptr || !receiver->isActiveAndEnabled() ||
        !source->isActiveAndEnabled() || !Receives(receiver->gameObject()) ||
        source->gameObject().destroyPending()) {
        return;
    }
    // Listeners are collected first: a handler may add or remove components.
    std::vector<ComponentHandle> listeners;
    for (const auto& component : receiver->gameObject().components()) {
        // TriggerListener2D is not a Component, so the cast crosses from one base class to the
        // other and gives null where a component does not implement it.
        if (dynamic_cast<TriggerListener2D*>(component.get()) != nullptr) {
            listeners.push_back(component->handle());
        }
    }
    for (const ComponentHandle& handle : listeners) {
        Component* component = handle.Get();
        // An earlier listener may have removed this one, switched it off or destroyed the other
        // collider, which is passed by reference and so must be alive.
        if (component == nullptr || !component->isActiveAndEnabled() ||
            !Receives(component->gameObject()) || !other.IsAlive()) {
            continue;
        }
        dynamic_cast<TriggerListener2D*>(component)->OnTriggerEnter2D(*other.Get());
    }
}

}  // namespace engine
