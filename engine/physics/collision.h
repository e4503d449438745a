#pragma once
#include <span>

#include "engine/core/math.h"

namespace engine {

class Collider;
class RigidBody;
class SceneObject;
class Transform;

// One point where two colliders touch, seen from the collider receiving the notification.
struct ContactPoint {
    Vec3 point{0};
    // Points from the other collider towards this one.
    Vec3 normal{0};
    // Negative while the shapes overlap.
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a collision notification tells one party about the other. The contact span is valid
// only during the call; copy what must be kept.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    RigidBody* rigidbody = nullptr;  // the other collider's body, if it has one
    Collider* thisCollider = nullptr;
    std::span<const ContactPoint> contacts;
    // Velocity of the other party relative to this one at the time of the step.
    Vec3 relativeVelocity{0};
    // Total impulse the solver applied to this party during the step.
    Vec3 impulse{0};

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& contact(int index) const { return contacts[static_cast<size_t>(index)]; }
    SceneObject& object() const;  // the other collider's object
    Transform& transform() const;
};

}  // namespace engine
