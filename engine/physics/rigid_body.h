#pragma once
#include <LinearMath/btTransform.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

class btRigidBody;
class btCollisionShape;
class btCompoundShape;

namespace engine {

class Collider;
class PhysicsWorld;

// How a force call changes the body: continuous force (mass-dependent), continuous
// acceleration, instant impulse (mass-dependent) or instant velocity change.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Axes a body may not move along or turn about, in world space. Values as level files store them.
enum class RigidBodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};
inline RigidBodyConstraints operator|(RigidBodyConstraints a, RigidBodyConstraints b) {
    return static_cast<RigidBodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
inline bool hasConstraint(RigidBodyConstraints set, RigidBodyConstraints c) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(c)) == static_cast<uint32_t>(c);
}

// A body moved by the physics world. Dynamic bodies write their pose to the transform after
// every step; kinematic bodies follow their transform (or movePosition/moveRotation) and push
// dynamic bodies out of the way. The colliders on the object and on children without a body
// of their own make up its shape; mass is spread over them by volume.
class RigidBody : public Component {
  public:
    RigidBody();
    ~RigidBody() override;

    float mass() const { return mass_; }
    void setMass(float mass);
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    // Velocity loss per second (linear and angular), as level files give it.
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    RigidBodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidBodyConstraints c);

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    // Radians per second about each world axis.
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& w);
    Vec3 pointVelocity(const Vec3& worldPoint) const;

    // The object's pose (not the centre of mass).
    Vec3 position() const;
    Quat rotation() const;
    // Teleports the body and its object.
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    // Moves a kinematic body there during the next step, so it drags and pushes what it
    // touches; a dynamic body is placed there at once.
    void movePosition(const Vec3& p);
    void moveRotation(const Quat& q);
    // Puts a dynamic body there as a step would have: velocity and sleep untouched, so a
    // position solver run after the step (a ragdoll's joint pass) does not keep its body
    // awake the way a teleport by game code does.
    void correctPosition(const Vec3& p);
    Vec3 worldCenterOfMass() const;
    Vec3 centerOfMass() const;  // in the object's space

    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vec3& force, const Vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void wakeUp();
    void sleep();

    // Bullet access; null while the body is not live.
    btRigidBody* bulletBody() const { return body_.get(); }
    // Pose of the Bullet body relative to the object (its centre of mass frame).
    const btTransform& centerOfMassFrame() const { return comFrame_; }
    // The colliders whose shapes this body carries (not its triggers).
    const std::vector<Collider*>& colliders() const { return parts_; }

    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsWorld;
    friend class Collider;
    friend class ContactTracker;

    void applyMaterial();
    void applyMassProperties();
    void applyDamping(float stepTime);
    void applyFactors();
    void applyGravityFlag();
    void wakeForChange();
    btTransform objectWorldTransform() const;

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    // What the world's loops over every body read each step, together beside the object
    // pointer, so a body that did not change costs about one cache line.
    float dampingStep_ = -1;
    int syncedLayer_ = -1;
    bool dirty_ = false;
    bool registered_ = false;
    bool kinematic_ = false;
    bool hasMoveTarget_ = false;
    // Placed by setPosition or setRotation since the last step: a kinematic body jumps
    // there instead of moving there at the speed the jump would take.
    bool teleported_ = false;
    // The pending move target is what Bullet holds already (a sync before the step put it
    // there), so the step's sync can pass the body by.
    bool moveSynced_ = false;
    bool awake_ = true;  // as Bullet said after the last step
    bool warnedConcave_ = false;
    bool moveQueued_ = false;  // in the world's list of move targets
    bool detached_ = false;    // kinematic without a shape: outside Bullet's collision world
    uint32_t syncSlot_ = 0;    // in the world's list of what changed
    size_t writeIndex_ = 0;    // place in the world's write order
    std::unique_ptr<btCollisionShape> emptyShape_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<Collider*> parts_;
    std::vector<Collider*> triggers_;
    btTransform comFrame_ = btTransform::getIdentity();
    btVector3 unitInertia_{0.1f, 0.1f, 0.1f};  // inertia for a mass of 1
    // Pose written to the transform after the last step, to notice a teleport by the transform.
    Vec3 writtenPosition_{0};
    Vec3 stepStartVelocity_{0};  // contacts report the velocity before the solver's response
    Quat writtenRotation_{1, 0, 0, 0};
    Vec3 builtScale_{1};
    Vec3 movePosition_{0};
    Quat moveRotation_{1, 0, 0, 0};

    float mass_ = 1;
    bool useGravity_ = true;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    RigidBodyConstraints constraints_ = RigidBodyConstraints::None;
    Vec3 pendingVelocity_{0};
    Vec3 pendingAngularVelocity_{0};
};

}  // namespace engine
