#pragma once
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"

class btRigidBody;

namespace engine {

class PhysicsWorld;
class RigidBody;

// How a joint that has come apart further than the solver could hold is put back.
enum class JointProjectionMode { None, PositionAndRotation };

inline constexpr float kUnbreakable = std::numeric_limits<float>::infinity();

class Joint;

// Components on a joint's object that want to hear when it breaks implement this.
class JointBreakListener {
  public:
    virtual ~JointBreakListener() = default;
    virtual void onJointBreak(Joint& joint, float force) = 0;
};

// Ties the rigid body on this object to a connected body, or to the world when there is none.
// The anchor and axes are in this object's space; the connected anchor is in the connected
// body's space (world space without one) and, by default, is worked out so that the joint
// starts where it is. The poses at the moment the joint first joins the world are its rest
// pose. A joint takes part while both bodies are live; one whose force or torque exceeds its
// break limits leaves the world, tells its listeners, and is destroyed.
class Joint : public Component {
  public:
    Joint() = default;
    ~Joint() override;

    RigidBody* connectedBody() const;
    void setConnectedBody(RigidBody* body);
    const Vec3& anchor() const { return anchor_; }
    void setAnchor(const Vec3& a);
    const Vec3& axis() const { return axis_; }
    void setAxis(const Vec3& a);
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void setAutoConfigureConnectedAnchor(bool on);
    const Vec3& connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(const Vec3& a);

    float breakForce() const { return breakForce_; }
    void setBreakForce(float f) { breakForce_ = f; }
    float breakTorque() const { return breakTorque_; }
    void setBreakTorque(float t) { breakTorque_ = t; }
    // Whether the two bodies still collide with each other.
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool on);

    JointProjectionMode projectionMode() const { return projectionMode_; }
    void setProjectionMode(JointProjectionMode m) { projectionMode_ = m; }
    float projectionDistance() const { return projectionDistance_; }
    void setProjectionDistance(float d) { projectionDistance_ = std::max(0.0f, d); }
    // Degrees.
    float projectionAngle() const { return projectionAngle_; }
    void setProjectionAngle(float a) { projectionAngle_ = std::max(0.0f, a); }

    // Force and torque the joint applied to this object's body in the last step.
    Vec3 currentForce() const;
    Vec3 currentTorque() const;
    bool isConnected() const { return constraint_ != nullptr; }
    bool isBroken() const { return broken_; }
    btTypedConstraint* constraint() const { return constraint_.get(); }

    // Raised when the joint breaks, with the force that broke it.
    Event<Joint&, float> broken;

    void onEnable() override;
    void onDisable() override;

  protected:
    // The Bullet constraint between the connected side (a; Bullet's fixed body for the world)
    // and this object's body (b), with the joint frames in each body's frame: x along the
    // axis, y along the secondary axis.
    virtual std::unique_ptr<btTypedConstraint> createConstraint(btRigidBody& a, btRigidBody& b,
                                                                const btTransform& frameA,
                                                                const btTransform& frameB) = 0;
    // Pushes the current settings into the live constraint.
    virtual void applySettings() {}
    // Projection: the nearest pose to the given one (of this side's frame relative to the
    // connected side's) that the joint allows.
    virtual Quat allowedRotation(const Quat& relative) const = 0;
    virtual Vec3 allowedOffset(const Vec3&) const { return Vec3(0); }

    const Vec3& secondaryAxisValue() const { return secondaryAxis_; }
    void setSecondaryAxisValue(const Vec3& a);
    // The frames must be worked out again (anchor, axes or connected body changed).
    void reconfigure();
    // Settings that Bullet fixes at creation changed: make the constraint anew.
    void recreate();

  private:
    friend class PhysicsWorld;

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btTypedConstraint> constraint_;
    btJointFeedback feedback_{};
    RigidBody* ownBody_ = nullptr;                               // while connected
    RigidBody* connectedRaw_ = nullptr;                          // while connected
    btTransform frameInOwn_ = btTransform::getIdentity();        // joint frame, own object space
    btTransform frameInConnected_ = btTransform::getIdentity();  // connected object or world
    btTransform frameA_ = btTransform::getIdentity();            // as given to Bullet
    btTransform frameB_ = btTransform::getIdentity();
    bool configured_ = false;
    bool registered_ = false;
    bool pending_ = false;
    bool broken_ = false;
    bool warnedNoBody_ = false;

    Handle<RigidBody> connectedBody_;
    bool hasConnectedBody_ = false;
    Vec3 anchor_{0};
    Vec3 axis_{1, 0, 0};
    Vec3 secondaryAxis_{0, 1, 0};
    Vec3 connectedAnchor_{0};
    bool autoConfigure_ = true;
    float breakForce_ = kUnbreakable;
    float breakTorque_ = kUnbreakable;
    bool enableCollision_ = false;
    JointProjectionMode projectionMode_ = JointProjectionMode::None;
    float projectionDistance_ = 0.1f;
    float projectionAngle_ = 180.0f;
};

}  // namespace engine
