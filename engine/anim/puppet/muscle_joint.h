#pragma once
#include <memory>

#include "engine/anim/puppet/puppet_settings.h"
#include "engine/core/math.h"

class btDiscreteDynamicsWorld;
class btGeneric6DofSpring2Constraint;
class btRigidBody;

namespace engine {

class RigidBody;

// The Bullet joint between a muscle and its parent: a 6-dof constraint with the linear axes
// locked and the angular axes limited. It is in the world only while a step runs, so no
// body can be freed under it between steps; it is rebuilt whenever either body's Bullet
// object changes (bodies are recreated when they are enabled again).
class MuscleJoint {
public:
    MuscleJoint();
    ~MuscleJoint();
    MuscleJoint(MuscleJoint&&) noexcept;
    MuscleJoint& operator=(MuscleJoint&&) noexcept;

    // The joint frame in each muscle object's own space, taken at build.
    void configure(const Vec3& anchorInParent, const Quat& frameInParent, const Quat& frameInChild,
                   const MuscleSettings& settings, float damping);
    void addTo(btDiscreteDynamicsWorld& world, RigidBody& parent, RigidBody& child);
    void removeFrom(btDiscreteDynamicsWorld& world);
    bool inWorld() const { return inWorld_; }

    const Vec3& anchorInParent() const { return anchorInParent_; }
    const Quat& frameInParent() const { return frameInParent_; }
    const Quat& frameInChild() const { return frameInChild_; }
    const Vec3& lowerLimit() const { return lower_; }  // radians
    const Vec3& upperLimit() const { return upper_; }

private:
    void rebuild(RigidBody& parent, RigidBody& child);

    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint_;
    btRigidBody* bodyA_ = nullptr;
    btRigidBody* bodyB_ = nullptr;
    Vec3 anchorInParent_{0};
    Quat frameInParent_ = identityQuat();
    Quat frameInChild_ = identityQuat();
    Vec3 lower_{0}, upper_{0};
    float damping_ = 0;
    bool inWorld_ = false;
};

}  // namespace engine
