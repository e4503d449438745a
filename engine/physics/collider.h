#pragma once
#include <LinearMath/btTransform.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/listener_cache.h"
#include "engine/physics/query_types.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class RigidBody;

// A shape that takes part in physics. Without a rigid body among its object's ancestors it is
// static; otherwise its shape joins the nearest body (a trigger follows the body as an object
// of its own, so it never pushes anything). The transform's scale is baked into the shape.
class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    // Offset of the shape in the object's own space (scaled with the object).
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& c);
    // Surface material; the values of two touching colliders are averaged.
    float friction() const { return friction_; }
    void setFriction(float f);
    float bounciness() const { return bounciness_; }
    void setBounciness(float b);

    // The body this collider moves with, or none for a static collider.
    RigidBody* attachedRigidBody() const;
    // World-space box around the shape; empty at the object's position while not in a world.
    ColliderBounds bounds() const;
    // The point of the shape nearest to the given one; the point itself when it is inside.
    Vec3 closestPoint(const Vec3& point) const;
    // Pose of the shape in the world: the object's position and rotation with the scaled centre.
    btTransform shapeWorldTransform() const;

    // Bullet access for engine code that queries Bullet directly. The collision object is the
    // collider's own, or its body's when the shape is part of a body; null while not live.
    // Both bring the world up to date first.
    btCollisionObject* collisionObject() const;
    btCollisionShape* collisionShape() const;
    // Index of the shape within its body's compound shape; -1 when it is a whole object.
    int childIndex() const { return childIndex_; }
    // Creation order; gives notifications a fixed order.
    uint64_t serial() const { return serial_; }

    void onEnable() override;
    void onDisable() override;

  protected:
    // Builds the Bullet shape for the object's absolute world scale.
    virtual std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale) = 0;
    // Volume of the built shape, which weighs the shape in its body's mass.
    virtual float shapeVolume() const = 0;
    // Closest point of the built shape to p, both in shape space.
    virtual Vec3 closestPointInShape(const Vec3& p) const = 0;
    // Subclasses call this when a shape parameter changes.
    void shapeChanged();

  private:
    friend class PhysicsWorld;
    friend class ContactTracker;

    PhysicsWorld* world_ = nullptr;
    RigidBody* body_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> ownObject_;  // static colliders and triggers
    Vec3 builtScale_{0};
    btTransform localInBody_ = btTransform::getIdentity();  // relative to the body's object
    int childIndex_ = -1;
    int syncedLayer_ = -1;
    uint32_t syncSlot_ = 0;  // in the world's list of what changed, while it has an own object
    bool registered_ = false;
    bool pending_ = false;
    // Who on this object and on the body's object hears of contacts.
    ListenerCache ownListeners_;
    ListenerCache bodyListeners_;

    // Serials of the colliders this one ignores (PhysicsWorld::ignoreCollision); a few at
    // most, and a destroyed one's serial never comes back.
    std::vector<uint64_t> ignored_;

    Vec3 center_{0};
    float friction_ = 0.6f;
    float bounciness_ = 0;
    bool isTrigger_ = false;
    uint64_t serial_;
};

}  // namespace engine
