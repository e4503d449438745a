/*
 * Turns movement input into the velocity and rotation of a character motor. SetInputs only stores
 * move and look vectors and a jump request; the motor callbacks consume them later, so input and
 * simulation may run at different rates. updateVelocity settles jumps, and afterCharacterUpdate
 * must follow it because it reads _jumpedThisFrame when it resets the jump state.
 */
#include "toolkit/movement/easy_character_move.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/scene_object.h"

namespace Tamsel {

using engine::Quat;
using engine::Vec3;

namespace {

constexpr float kEpsilon = 0.00001f;

// Share of the remaining gap to close in one step, independent of step length: sharpness 5 and dt
// 0.02 give 1 - exp(-0.1), about 0.095, and two such steps close as much as one of 0.04.
float smoothing(float sharpness, float dt) {
    return 1.0f - std::exp(-sharpness * dt);
}

// Very short vectors become zero rather than being divided by a length near zero, so callers can
// test the result against zero.
Vec3 normalizeOrZero(const Vec3& v) {
    float l = glm::length(v);
    return l <= kEpsilon ? Vec3(0) : v / l;
}

// Dividing by dot(n, n) means n need not be unit length; a zero normal leaves v unchanged.
Vec3 projectOnPlane(const Vec3& v, const Vec3& n) {
    float nn = glm::dot(n, n);
    return nn == 0 ? v : v - n * (glm::dot(v, n) / nn);
}

Vec3 project(const Vec3& v, const Vec3& n) {
    float nn = glm::dot(n, n);
    return nn == 0 ? Vec3(0) : n * (glm::dot(v, n) / nn);
}

Vec3 clampLength(const Vec3& v, float max) {
    float l = glm::length(v);
    return l > max ? v * (max / l) : v;
}

// Spherical interpolation of directions that also blends their lengths.
Vec3 slerpVector(const Vec3& a, const Vec3& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float la = glm::length(a), lb = glm::length(b);
    // A vector this short has no usable direction, so the blend is linear.
    if (la < kEpsilon || lb < kEpsilon) return a + (b - a) * t;
    Vec3 na = a / la, nb = b / lb;
    // Rounding can push the dot product just past 1, where acos would return NaN.
    float dot = std::clamp(glm::dot(na, nb), -1.0f, 1.0f);
    float angle = std::acos(dot);
    float len = la + (lb - la) * t;
    // Nearly parallel directions give a cross product too short to serve as an axis.
    if (angle < 1e-4f) return normalizeOrZero(na + (nb - na) * t) * len;
    Vec3 axis = glm::cross(na, nb);
    if (glm::length(axis) < 1e-6f) {
        // Opposite: turn about any axis perpendicular to a.
        axis = glm::cross(na, std::abs(na.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0));
    }
    axis = glm::normalize(axis);
    // From (2, 0, 0) to (0, 4, 0) at t = 0.5, the direction turns 45 degrees and the length
    // becomes 3, giving about (2.12, 2.12, 0).
    return glm::angleAxis(angle * t, axis) * na * len;
}

Quat fromTo(const Vec3& from, const Vec3& to) {
    Vec3 f = normalizeOrZero(from), t = normalizeOrZero(to);
    // With no direction on either side there is nothing to turn towards, so the caller's rotation
    // stays as it is.
    if (glm::length(f) == 0 || glm::length(t) == 0) return engine::identityQuat();
    return glm::rotation(f, t);
}

}  // namespace

EasyCharacterMoveBase::EasyCharacterMoveBase(const EasyCharacterMoveDefaults& d)
    : MaxStableMoveSpeed(d.MaxStableMoveSpeed),
      StableMovementSharpness(d.StableMovementSharpness),
      OrientationSharpness(d.OrientationSharpness),
      OrientationMethod(d.orientationMethod),
      MaxAirMoveSpeed(d.MaxAirMoveSpeed),
      AirAccelerationSpeed(d.AirAccelerationSpeed),
      JumpUpSpeed(d.JumpUpSpeed),
      JumpScalableForwardSpeed(d.JumpScalableForwardSpeed),
      ignoreJumpInput_(d.ignoreJumpInput) {}

EasyCharacterMoveDefaults EasyCharacterMove::defaults() {
    EasyCharacterMoveDefaults d;
    d.OrientationSharpness = 3;
    d.orientationMethod = OrientationMethod::TowardsMovement;
    d.MaxStableMoveSpeed = 2.7f;
    d.StableMovementSharpness = 5;
    d.MaxAirMoveSpeed = 2.7f;
    d.AirAccelerationSpeed = 5;
    d.JumpUpSpeed = 5;
    d.JumpScalableForwardSpeed = 5.5f;
    // JumpDown in the inputs then raises no jump request.
    d.ignoreJumpInput = true;
    return d;
}

void EasyCharacterMoveBase::bindMotor() {
    // A motor that is already assigned is kept; otherwise the object's own is looked up.
    if (!Motor) Motor = object().getComponent<engine::CharacterMotor>();
    if (Motor) Motor->setController(this);
}

void EasyCharacterMoveBase::onCreate() {
    currentCharacterState_ = CharacterState::Default;
    bindMotor();
    // May be null, which is why every notification checks it first.
    iMove = object().getComponent<IEasyCharacterMove>();
}

void EasyCharacterMoveBase::onEnable() {
    // Re-claim the motor in case another controller took it while this one was off.
    if (Motor && Motor->controller() != this) Motor->setController(this);
}

void EasyCharacterMoveBase::SetInputs(const PlayerCharacterInputs& inputs) {
    if (currentCharacterState_ != CharacterState::Default) return;
    engine::CharacterMotor* m = Motor.get();
    const Vec3 up = m ? m->characterUp() : engine::kUp;
    // Both axes at 1 would have length 1.41; clamping gives about 0.71 each, so diagonals are no
    // faster.
    Vec3 move = clampLength(Vec3(inputs.MoveAxisRight, 0, inputs.MoveAxisForward), 1.0f);
    Vec3 f = normalizeOrZero(projectOnPlane(inputs.CameraRotation * engine::kForward, up));
    // A camera looking straight along the up axis has no forward part left on the plane, so its up
    // vector supplies the heading.
    if (f == Vec3(0)) f = normalizeOrZero(projectOnPlane(inputs.CameraRotation * engine::kUp, up));
    Quat planar = engine::lookRotation(f, up);
    _moveInputVector = planar * move;
    switch (OrientationMethod) {
        case OrientationMethod::TowardsCamera:
            _lookInputVector = f;
            break;
        case OrientationMethod::TowardsMovement:
            // With no movement this is zero, and updateRotation then keeps the current heading.
            _lookInputVector = normalizeOrZero(_moveInputVector);
            if (inputs.MoveForwardBack) _lookInputVector = -_lookInputVector;
            break;
    }
    if (inputs.JumpDown && !ignoreJumpInput_) {
        // The request stays pending from here until a jump uses it or afterCharacterUpdate lets it
        // expire.
        _timeSinceJumpRequested = 0;
        _jumpRequested = true;
    }
}

void EasyCharacterMoveBase::SetInputs(const AICharacterInputs& inputs) {
    _moveInputVector = inputs.MoveVector;
    _lookInputVector = inputs.LookVector;
}

void EasyCharacterMoveBase::AddVelocity(const Vec3& velocity) {
    if (currentCharacterState_ != CharacterState::Default) return;
    // Calls add up until the next updateVelocity applies the sum once.
    _internalVelocityAdd += velocity;
}

void EasyCharacterMoveBase::postGroundingUpdate(float) {
    engine::CharacterMotor* m = Motor.get();
    if (!m || !iMove) return;
    bool now = m->groundingStatus().isStableOnGround;
    bool before = m->lastGroundingStatus().isStableOnGround;
    // Comparing with the previous status makes each notification fire on the change, not on every
    // grounded step.
    if (now && !before) iMove->OnLanded();
    if (!now && before) iMove->OnLeaveStableGround();
}

void EasyCharacterMoveBase::updateRotation(Quat& q, float dt) {
    if (currentCharacterState_ != CharacterState::Default) return;
    engine::CharacterMotor* m = Motor.get();
    if (!m) return;
    const Vec3 motorUp = m->characterUp();
    if (_lookInputVector != Vec3(0) && OrientationSharpness > 0) {
        Vec3 d = normalizeOrZero(slerpVector(m->characterForward(), _lookInputVector,
                                             smoothing(OrientationSharpness, dt)));
        q = engine::lookRotation(d, motorUp);
    }
    // Taken after the look turn above, so the tilt below builds on the new heading.
    const Vec3 u = q * engine::kUp;
    const float k = smoothing(BonusOrientationSharpness, dt);
    const auto& ground = m->groundingStatus();
    if (BonusOrientationMethod == BonusOrientationMethod::TowardsGroundSlopeAndGravity &&
        ground.isStableOnGround) {
        // Pivot about the bottom sphere rather than the origin.
        Vec3 c = m->transientPosition() + u * m->capsuleRadius();
        Vec3 g = slerpVector(motorUp, ground.groundNormal, k);
        q = glm::normalize(fromTo(u, g) * q);
        // Keeps the sphere centre fixed while the body tilts: with radius 0.5, standing at the
        // origin and tilting up to (0.5, 0.87, 0), the position moves to about (-0.25, 0.07, 0).
        m->setTransientPosition(c + (q * -engine::kUp) * m->capsuleRadius());
        return;
    }
    Vec3 g;
    if (BonusOrientationMethod == BonusOrientationMethod::TowardsGravity ||
        BonusOrientationMethod == BonusOrientationMethod::TowardsGroundSlopeAndGravity) {
        // Zero gravity only shortens u without turning it, so the current tilt is kept.
        g = slerpVector(u, -normalizeOrZero(Gravity), k);
    } else {
        g = slerpVector(u, engine::kUp, k);
    }
    q = glm::normalize(fromTo(u, g) * q);
}

bool EasyCharacterMoveBase::ableToJump(const engine::CharacterMotor& m) const {
    const auto& g = m.groundingStatus();
    return AllowJumpingWhenSliding ? g.foundAnyGround : g.isStableOnGround;
}

void EasyCharacterMoveBase::updateVelocity(Vec3& v, float dt) {
    if (currentCharacterState_ != CharacterState::Default) return;
    engine::CharacterMotor* m = Motor.get();
    if (!m) return;
    const auto& ground = m->groundingStatus();
    const Vec3 up = m->characterUp();

    if (ground.isStableOnGround) {
        float s = glm::length(v);
        Vec3 n = ground.groundNormal;
        // With snapping prevented, the normal comes from one side of the contact: the outer one
        // when moving from the ground point towards the character, otherwise the inner one.
        if (s > 0 && ground.snappingPrevented) {
            Vec3 toCharacter = m->transientPosition() - ground.groundPoint;
            n = glm::dot(v, toCharacter) >= 0 ? ground.outerGroundNormal : ground.innerGroundNormal;
        }
        // The speed measured beforehand is multiplied back in, so velocity is redirected along the
        // slope rather than losing its part into the ground.
        v = m->directionTangentToSurface(v, n) * s;
        // Crossing with up and then with the ground normal lays the input along the slope without
        // changing its heading seen from above; its length still scales the target, so half input
        // aims for half the maximum speed.
        Vec3 r = glm::cross(_moveInputVector, up);
        Vec3 target =
            normalizeOrZero(glm::cross(n, r)) * glm::length(_moveInputVector) * MaxStableMoveSpeed;
        v = v + (target - v) * smoothing(StableMovementSharpness, dt);
        if (iMove) iMove->OnGroundSpeed(glm::length(v) / MaxStableMoveSpeed);
    } else {
        if (_moveInputVector != Vec3(0)) {
            Vec3 a = _moveInputVector * AirAccelerationSpeed * dt;
            Vec3 p = projectOnPlane(v, up);
            if (glm::length(p) < MaxAirMoveSpeed) {
                // Only what fits under the limit is added: at 2.65 with a maximum of 2.7, a push
                // of 0.1 is cut to 0.05.
                a = clampLength(p + a, MaxAirMoveSpeed) - p;
            } else if (glm::dot(a, p) > 0) {
                // Already at or above the limit, a push along the motion keeps only its sideways
                // part, so input can steer but not speed up further.
                a = projectOnPlane(a, normalizeOrZero(p));
            }
            if (ground.foundAnyGround && glm::dot(v + a, a) > 0) {
                // This is the horizontal direction of the slope's normal; removing the push along
                // it stops air control from climbing unstable ground.
                Vec3 o = normalizeOrZero(glm::cross(glm::cross(up, ground.groundNormal), up));
                a = projectOnPlane(a, o);
            }
            v = v + a;
        }
        v = v + Gravity * dt;
        // Dividing by 1 + Drag * dt shrinks the velocity without reversing it, however long the
        // step, for a Drag of zero or more.
        v = v * (1.0f / (1.0f + Drag * dt));
        if (iMove) iMove->OnAir(v);
    }

    _jumpedThisFrame = false;
    _timeSinceJumpRequested += dt;
    // The grace time still allows a jump shortly after leaving the ground, and _jumpConsumed keeps
    // that window from giving a second one.
    if (_jumpRequested && !_jumpConsumed &&
        (ableToJump(*m) || _timeSinceLastAbleToJump <= JumpPostGroundingGraceTime)) {
        Vec3 dir = up;
        // On unstable ground the jump pushes off along the slope's normal instead of straight up.
        if (ground.foundAnyGround && !ground.isStableOnGround) dir = ground.groundNormal;
        // Releases the motor from the ground so that it does not hold the character down against
        // the jump.
        m->forceUnground(0.1f);
        // Removing the existing vertical part makes jumps equally strong: falling at 3 with
        // JumpUpSpeed 5 and an upward jump ends at 5, not 2.
        v = v + dir * JumpUpSpeed - project(v, up);
        v = v + _moveInputVector * JumpScalableForwardSpeed;
        _jumpRequested = false;
        _jumpConsumed = true;
        _jumpedThisFrame = true;
    }

    if (_internalVelocityAdd != Vec3(0)) {
        // Added last, so this step's smoothing, drag and jump do not alter the added velocity.
        v += _internalVelocityAdd;
        _internalVelocityAdd = Vec3(0);
    }
}

void EasyCharacterMoveBase::afterCharacterUpdate(float dt) {
    if (currentCharacterState_ != CharacterState::Default) return;
    engine::CharacterMotor* m = Motor.get();
    if (!m) return;
    // A press shortly before landing survives for the grace time and jumps on touchdown; an older
    // one is dropped.
    if (_jumpRequested && _timeSinceJumpRequested > JumpPreGroundingGraceTime)
        _jumpRequested = false;
    if (ableToJump(*m)) {
        // In the step of the jump the ground status may still allow jumping; clearing the flag
        // then would permit a second jump at once.
        if (!_jumpedThisFrame) _jumpConsumed = false;
        _timeSinceLastAbleToJump = 0;
    } else {
        _timeSinceLastAbleToJump += dt;
    }
}

bool EasyCharacterMoveBase::isColliderValidForCollisions(engine::Collider& collider) {
    for (const auto& h : IgnoredColliders) {
        // Ignored colliders return before the notification, so the character component does not
        // hear of them.
        if (h.get() == &collider) return false;
    }
    if (iMove) iMove->OnCharacterColliderHit(collider);
    return true;
}

void EasyCharacterMoveBase::onGroundHit(engine::Collider& collider, const Vec3& normal,
                                        const Vec3& point,
                                        const engine::HitStabilityReport& report) {
    if (iMove) iMove->OnGroundHit(collider, normal, point, report);
}

}  // namespace Tamsel
