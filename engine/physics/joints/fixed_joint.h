#pragma once
#include "engine/physics/joints/joint.h"

namespace engine {

// Holds this body where it is relative to the connected body (or the world).
class FixedJoint : public Joint {
  protected:
    std::unique_ptr<btTypedConstraint> createConstraint(btRigidBody& a, btRigidBody& b,
                                                        const btTransform& frameA,
                                                        const btTransform& frameB) override;
    Quat allowedRotation(const Quat&) const override { return identityQuat(); }
};

}  // namespace engine
