/*
 * Welds two bodies with Bullet's fixed constraint; the given frames are all it needs, so there are
 * no settings to push into it afterwards.
 */
#include "engine/physics/joints/fixed_joint.h"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <btBulletDynamicsCommon.h>

namespace engine {

std::unique_ptr<btTypedConstraint> FixedJoint::createConstraint(btRigidBody& a, btRigidBody& b,
                                                                const btTransform& frameA,
                                                                const btTransform& frameB) {
    return std::make_unique<btFixedConstraint>(a, b, frameA, frameB);
}

}  // namespace engine
