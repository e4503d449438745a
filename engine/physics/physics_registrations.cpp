// Colliders and bodies as level files write them. Their values live behind setters, so
// that a change rebuilds the Bullet shape or body.
#include "engine/assets/registrar.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/joints/hinge_joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace engine {
namespace {

// Adds the shared collider settings to a registrar the caller owns and returns that same
// registrar. The lambdas take the concrete C, so setters inherited from Collider are called on the
// derived type. The template keyword is required because r's type depends on C.
template <class C>
Registrar<C>& colliderFields(Registrar<C>& r) {
    return r.template property<Vec3>("center", [](C& c, const Vec3& v) { c.setCenter(v); })
        .template property<bool>("isTrigger", [](C& c, bool v) { c.setTrigger(v); })
        .template property<float>("friction", [](C& c, float v) { c.setFriction(v); })
        .template property<float>("bounciness", [](C& c, float v) { c.setBounciness(v); });
}

// Built by a lambda that runs once, during static initialisation, so that the box's own setting
// and the shared ones go into one registrar before it is stored.
Registrar<BoxCollider> kBox = [] {
    Registrar<BoxCollider> r("BoxCollider");
    r.property<Vec3>("size", [](BoxCollider& c, const Vec3& v) { c.setSize(v); });
    colliderFields(r);
    return r;
}();

Registrar<SphereCollider> kSphere = [] {
    Registrar<SphereCollider> r("SphereCollider");
    r.property<float>("radius", [](SphereCollider& c, float v) { c.setRadius(v); });
    colliderFields(r);
    return r;
}();

const auto kRigidBody =
    Registrar<RigidBody>("RigidBody")
        .property<float>("mass", [](RigidBody& b, float v) { b.setMass(v); })
        .property<bool>("isKinematic", [](RigidBody& b, bool v) { b.setKinematic(v); })
        .property<bool>("useGravity", [](RigidBody& b, bool v) { b.setUseGravity(v); })
        .property<float>("drag", [](RigidBody& b, float v) { b.setDrag(v); })
        .property<float>("angularDrag", [](RigidBody& b, float v) { b.setAngularDrag(v); });

// Spring and limits are plain values, so their members are bound directly as fields and no setter
// runs for each one.
const auto kSpring = Registrar<JointSpring>("JointSpring")
                         .field("spring", &JointSpring::spring)
                         .field("damper", &JointSpring::damper)
                         .field("targetPosition", &JointSpring::targetPosition);
const auto kLimits = Registrar<JointLimits>("JointLimits")
                         .field("min", &JointLimits::min)
                         .field("max", &JointLimits::max)
                         .field("bounciness", &JointLimits::bounciness);

// The spring and limits reach the joint as whole structs, one setter call each, with separate
// switches to turn them on. Constants in a file are initialised from top to bottom, so both struct
// types are registered before the joint that uses them; keep that order when adding more.
const auto kHinge =
    Registrar<HingeJoint>("HingeJoint")
        .property<Vec3>("anchor", [](HingeJoint& j, const Vec3& v) { j.setAnchor(v); })
        .property<Vec3>("axis", [](HingeJoint& j, const Vec3& v) { j.setAxis(v); })
        .property<JointSpring>("spring", [](HingeJoint& j, const JointSpring& v) { j.setSpring(v); })
        .property<bool>("useSpring", [](HingeJoint& j, bool v) { j.setUseSpring(v); })
        .property<JointLimits>("limits", [](HingeJoint& j, const JointLimits& v) { j.setLimits(v); })
        .property<bool>("useLimits", [](HingeJoint& j, bool v) { j.setUseLimits(v); });

}  // namespace
}  // namespace engine
