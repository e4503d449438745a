// What level files may say about bodies and colliders. The components keep their state
// private and react to changes, so every field goes through its setter.
#include "engine/assets/registrar.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace engine {
namespace {

// The settings every kind of collider shares.
template <class C>
Registrar<C> collider(const char* name) {
    Registrar<C> r(name);
    r.property("isTrigger", &Collider::setTrigger)
        .property("center", &Collider::setCenter)
        .property("friction", &Collider::setFriction)
        .property("bounciness", &Collider::setBounciness);
    return r;
}

const auto kBody = Registrar<RigidBody>("RigidBody")
                       .property("mass", &RigidBody::setMass)
                       .property("isKinematic", &RigidBody::setKinematic)
                       .property("useGravity", &RigidBody::setUseGravity)
                       .property("drag", &RigidBody::setDrag)
                       .property("angularDrag", &RigidBody::setAngularDrag);
const auto kBox = collider<BoxCollider>("BoxCollider").property("size", &BoxCollider::setSize);
const auto kSphere =
    collider<SphereCollider>("SphereCollider").property("radius", &SphereCollider::setRadius);
const auto kCapsule = collider<CapsuleCollider>("CapsuleCollider")
                          .property("radius", &CapsuleCollider::setRadius)
                          .property("height", &CapsuleCollider::setHeight)
                          .property("direction", &CapsuleCollider::setDirection);

}  // namespace
}  // namespace engine
