#pragma once
#include <LinearMath/btTransform.h>

#include <array>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/motor/character_controller.h"
#include "engine/motor/character_motor_settings.h"
#include "engine/motor/ground_classifier.h"
#include "engine/motor/grounding_report.h"
#include "engine/motor/motor_queries.h"
#include "engine/motor/plane_solver.h"

class btCollisionObject;

namespace engine {

class CapsuleCollider;
class RigidBody;

// A kinematic capsule moved every physics step by what its controller asks for. Each step:
// follow the platform it stands on, push out of overlaps, probe and snap to the ground, ask
// the controller for rotation and velocity, then sweep the capsule along the velocity,
// sliding along what it meets and stepping up small steps (see CharacterController for the
// order of the calls). The character's position is the bottom of its capsule.
class CharacterMotor : public Component {
  public:
    CharacterMotor() = default;
    explicit CharacterMotor(const CharacterMotorSettings& settings) : settings_(settings) {}
    ~CharacterMotor() override;

    const CharacterMotorSettings& settings() const { return settings_; }
    // Also resizes the capsule.
    void setSettings(const CharacterMotorSettings& settings);

    // One controller at a time; a controller that is a component is dropped when destroyed.
    void setController(CharacterController* controller);
    CharacterController* controller() const;

    // The pose the motor works on. During a step it is the one being solved; between steps
    // it is the character's. Writing it moves the character without a sweep.
    const Vec3& transientPosition() const { return position_; }
    void setTransientPosition(const Vec3& p);
    const Quat& transientRotation() const { return rotation_; }
    void setTransientRotation(const Quat& q);
    Vec3 characterUp() const { return rotation_ * kUp; }
    Vec3 characterForward() const { return rotation_ * kForward; }
    // Teleports: also forgets the platform the character stood on.
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);

    CapsuleCollider* capsule() const;
    // The kinematic body on the capsule, when the settings ask for one.
    RigidBody* rigidBody() const;
    float capsuleRadius() const { return settings_.capsuleRadius; }
    float capsuleHeight() const { return settings_.capsuleHeight; }
    void setCapsuleDimensions(float radius, float height);

    const CharacterGroundingReport& groundingStatus() const { return grounding_; }
    const CharacterGroundingReport& lastGroundingStatus() const { return lastGrounding_; }

    // direction turned onto the surface, keeping its heading about the character's up.
    Vec3 directionTangentToSurface(const Vec3& direction, const Vec3& surfaceNormal) const;

    // No ground probing or snapping for this long, so a jump is not pulled back down.
    void forceUnground(float time = 0.1f);
    bool mustUnground() const { return ungroundTime_ > 1e-6f; }

    // The velocity the controller set last (after collisions clipped it).
    const Vec3& velocity() const { return velocity_; }
    void setVelocity(const Vec3& v) { velocity_ = v; }
    // Velocity of the platform under the character, from its last carry.
    const Vec3& baseVelocity() const { return baseVelocity_; }

    // One physics step; the motor service calls it in the motor phase.
    void simulate(float deltaTime);

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    static constexpr int kMaxPlanes = 16;
    static constexpr int kMaxContacts = 16;

    struct PlatformTrack {
        Handle<Collider> collider;
        const btCollisionObject* object = nullptr;
        int child = -1;
        btTransform pose;
        bool active = false;
    };

    void setUpParts();
    void applyCapsuleDimensions();
    void setPartsEnabled(bool enabled);
    const btCollisionObject* selfObject() const;
    bool live() const { return isActiveAndEnabled() && !isDestroyed(); }
    void dropPlatform() { platform_.active = false; }
    StabilityRules stabilityRules() const;
    void adoptTransformPose();
    void writePose();

    // Step stages
    void followPlatform(float dt);
    void resolveOverlaps();
    void probeGround();
    void move(const Vec3& delta);
    // Judges an obstacle in the way, steps onto it if it can and tells the controller; false
    // when a callback switched the motor off.
    bool obstruct(const MotorHit& hit, Vec3& remaining, bool grounded);
    bool tryStep(Vec3& remaining, const MotorHit& obstacle);
    void pushBody(const MotorHit& hit);
    void trackPlatform();

    SurfaceSample sampleSurface(const MotorHit& hit, const Vec3& atPosition);
    HitStabilityReport judgeHit(const MotorHit& hit, const Vec3& atPosition, bool withLedges);

    CharacterMotorSettings settings_;
    CharacterController* controller_ = nullptr;
    Handle<Component> controllerComponent_;
    bool controllerIsComponent_ = false;
    Handle<CapsuleCollider> capsule_;
    Handle<RigidBody> body_;
    MotorQueries queries_;

    Vec3 position_{0};
    Quat rotation_ = identityQuat();
    Vec3 writtenPosition_{0};
    Quat writtenRotation_ = identityQuat();
    Vec3 velocity_{0};
    Vec3 baseVelocity_{0};
    float ungroundTime_ = 0;
    CharacterGroundingReport grounding_;
    CharacterGroundingReport lastGrounding_;
    MotorHit groundHit_;
    PlatformTrack platform_;

    bool inStep_ = false;
    bool stepped_ = false;        // the last obstacle judged was stepped onto
    bool lastHitStable_ = false;  // and whether it could be stood on
    // Planes met by the current move: all of them bound the move, the rigid ones also the
    // velocity (a dynamic body is pushed, not slid along).
    std::array<CollisionPlane, kMaxPlanes> movePlanes_{};
    std::array<CollisionPlane, kMaxPlanes> velocityPlanes_{};
    std::array<CollisionPlane, kMaxContacts> nearPlanes_{};
    std::array<int, kMaxContacts> nearContact_{};
    std::array<MotorContact, kMaxContacts> contacts_{};
    std::array<Handle<Collider>, kMaxContacts> overlapped_{};
};

}  // namespace engine
