#include "engine/motor/character_motor.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/motor/motor_system.h"
#include "engine/motor/velocity_clip.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

namespace {

// How far below the capsule ground still counts as touched when the motor is not snapping.
constexpr float kGroundReach = 0.05f;
// The faces beside a hit are found by short rays this far to either side of it.
constexpr float kSideProbeOffset = 0.05f;
constexpr float kSideProbeHeight = 0.2f;
// Overlaps shallower than these are left alone: resolving them would only make the capsule
// creep (dynamic bodies rest a little inside what they lean on).
constexpr float kRigidPenetrationTolerance = 0.001f;
constexpr float kDynamicPenetrationTolerance = 0.01f;
constexpr float kMinMove = 1e-5f;
constexpr float kMinStepRise = 1e-3f;
// Obstacles within this many skin widths of the capsule are solved as planes before it sweeps.
constexpr float kNearPlaneReach = 4;

// The part of q that turns about axis.
Quat twistAbout(const Quat& q, const Vec3& axis) {
    Vec3 v(q.x, q.y, q.z);
    Vec3 p = axis * glm::dot(v, axis);
    Quat t(q.w, p.x, p.y, p.z);
    float len = glm::length(glm::vec4(t.w, t.x, t.y, t.z));
    return len < 1e-6f ? identityQuat() : Quat(t.w / len, t.x / len, t.y / len, t.z / len);
}

Vec3 alongSurface(const Vec3& v, const Vec3& normal, const Vec3& up) {
    return directionTangentToSurface(v, normal, up) * glm::length(v);
}

}  // namespace

CharacterMotor::~CharacterMotor() = default;

// ------------------------------------------------------------------ set-up and lifetime

void CharacterMotor::onCreate() {
    setUpParts();
    position_ = transform().position();
    rotation_ = transform().rotation();
    writtenPosition_ = position_;
    writtenRotation_ = rotation_;
}

void CharacterMotor::setUpParts() {
    // The body goes on first so the capsule joins it rather than becoming level geometry.
    if (settings_.kinematicBody) {
        RigidBody* body = getComponent<RigidBody>();
        if (!body) body = object().addComponent<RigidBody>();
        body->setKinematic(true);
        body->setUseGravity(false);
        body_ = body;
    }
    CapsuleCollider* capsule = getComponent<CapsuleCollider>();
    if (!capsule) capsule = object().addComponent<CapsuleCollider>();
    capsule_ = capsule;
    applyCapsuleDimensions();
}

void CharacterMotor::applyCapsuleDimensions() {
    settings_.capsuleRadius = std::max(settings_.capsuleRadius, 0.01f);
    settings_.capsuleHeight = std::max(settings_.capsuleHeight, settings_.capsuleRadius * 2);
    queries_.setCapsule(settings_.capsuleRadius, settings_.capsuleHeight);
    if (CapsuleCollider* c = capsule_.get()) {
        c->setDirection(1);
        c->setRadius(settings_.capsuleRadius);
        c->setHeight(settings_.capsuleHeight);
        c->setCenter({0, settings_.capsuleHeight * 0.5f, 0});
    }
}

void CharacterMotor::setSettings(const CharacterMotorSettings& settings) {
    settings_ = settings;
    applyCapsuleDimensions();
}

void CharacterMotor::setCapsuleDimensions(float radius, float height) {
    settings_.capsuleRadius = radius;
    settings_.capsuleHeight = height;
    applyCapsuleDimensions();
}

void CharacterMotor::onEnable() {
    setPartsEnabled(true);
    position_ = transform().position();
    rotation_ = transform().rotation();
    writtenPosition_ = position_;
    writtenRotation_ = rotation_;
    runtime().system<MotorSystem>().add(*this);
}

void CharacterMotor::onDisable() {
    runtime().system<MotorSystem>().remove(*this);
    setPartsEnabled(false);
    grounding_ = {};
    lastGrounding_ = {};
    velocity_ = Vec3(0);
    baseVelocity_ = Vec3(0);
    dropPlatform();
}

void CharacterMotor::onDestroy() {
    if (MotorSystem* s = runtime().findSystem<MotorSystem>()) s->remove(*this);
}

void CharacterMotor::setPartsEnabled(bool enabled) {
    if (CapsuleCollider* c = capsule_.get()) c->setEnabled(enabled);
    if (RigidBody* b = body_.get()) b->setEnabled(enabled);
}

CapsuleCollider* CharacterMotor::capsule() const { return capsule_.get(); }

RigidBody* CharacterMotor::rigidBody() const { return body_.get(); }

void CharacterMotor::setController(CharacterController* controller) {
    controller_ = controller;
    auto* component = dynamic_cast<Component*>(controller);
    controllerIsComponent_ = component != nullptr;
    controllerComponent_ = component;
}

CharacterController* CharacterMotor::controller() const {
    if (controllerIsComponent_ && !controllerComponent_) return nullptr;
    return controller_;
}

// ------------------------------------------------------------------ pose

void CharacterMotor::setTransientPosition(const Vec3& p) {
    position_ = p;
    if (!inStep_) writePose();
}

void CharacterMotor::setTransientRotation(const Quat& q) {
    rotation_ = glm::normalize(q);
    if (!inStep_) writePose();
}

void CharacterMotor::setPosition(const Vec3& p) {
    dropPlatform();
    setTransientPosition(p);
}

void CharacterMotor::setRotation(const Quat& q) { setTransientRotation(q); }

void CharacterMotor::adoptTransformPose() {
    // Someone else moved the object (a spawn, a parent): start from where it is now.
    Vec3 p = transform().position();
    if (glm::length(p - writtenPosition_) > 1e-5f) {
        position_ = p;
        dropPlatform();
    }
    Quat q = transform().rotation();
    if (std::abs(glm::dot(q, writtenRotation_)) < 1 - 1e-6f) rotation_ = q;
}

void CharacterMotor::writePose() {
    transform().setPositionAndRotation(position_, rotation_);
    writtenPosition_ = transform().position();
    writtenRotation_ = transform().rotation();
}

Vec3 CharacterMotor::directionTangentToSurface(const Vec3& direction,
                                               const Vec3& surfaceNormal) const {
    return engine::directionTangentToSurface(direction, surfaceNormal, characterUp());
}

void CharacterMotor::forceUnground(float time) { ungroundTime_ = std::max(ungroundTime_, time); }

StabilityRules CharacterMotor::stabilityRules() const {
    StabilityRules r;
    r.up = characterUp();
    r.maxStableSlopeAngle = settings_.maxStableSlopeAngle;
    r.ledgeHandling = settings_.ledgeHandling;
    r.maxStableDistanceFromLedge = settings_.maxStableDistanceFromLedge;
    r.maxStableDenivelationAngle = settings_.maxStableDenivelationAngle;
    return r;
}

const btCollisionObject* CharacterMotor::selfObject() const {
    CapsuleCollider* c = capsule_.get();
    return c ? c->collisionObject() : nullptr;
}

// ------------------------------------------------------------------ the step

void CharacterMotor::simulate(float dt) {
    if (!live() || dt <= 0) return;
    PhysicsWorld& world = runtime().system<PhysicsWorld>();
    adoptTransformPose();
    queries_.begin(world, selfObject(), world.collisionMask(object().layer()), controller());
    inStep_ = true;
    struct StepEnd {
        bool& flag;
        ~StepEnd() { flag = false; }
    } stepEnd{inStep_};

    // Every callback may switch the motor off; the step then ends where it is.
    if (CharacterController* c = controller()) c->beforeCharacterUpdate(dt);
    if (!live()) return;

    followPlatform(dt);
    resolveOverlaps();
    if (!live()) return;

    lastGrounding_ = grounding_;
    probeGround();
    if (!live()) return;
    if (settings_.preserveBaseVelocityOnLeave && lastGrounding_.isStableOnGround &&
        !grounding_.isStableOnGround) {
        velocity_ += baseVelocity_;
    }
    if (CharacterController* c = controller()) c->postGroundingUpdate(dt);
    if (!live()) return;

    if (CharacterController* c = controller()) {
        Quat q = rotation_;
        c->updateRotation(q, dt);
        rotation_ = glm::normalize(q);
        if (!live()) return;
    }
    if (CharacterController* c = controller()) {
        Vec3 v = velocity_;
        c->updateVelocity(v, dt);
        velocity_ = v;
        if (!live()) return;
    }

    move(velocity_ * dt);
    if (!live()) return;
    ungroundTime_ = std::max(0.0f, ungroundTime_ - dt);

    if (CharacterController* c = controller()) c->afterCharacterUpdate(dt);
    if (!live()) return;
    trackPlatform();
    writePose();
}

// ------------------------------------------------------------------ platforms

void CharacterMotor::followPlatform(float dt) {
    baseVelocity_ = Vec3(0);
    if (!platform_.active || !grounding_.isStableOnGround) return;
    Collider* c = platform_.collider.get();
    if (!c || c->collisionObject() != platform_.object) {
        dropPlatform();
        return;
    }
    btTransform now = MotorQueries::partTransform(*platform_.object, platform_.child);
    btTransform delta = now * platform_.pose.inverse();
    Vec3 carried = toVec3(delta(toBt(position_)));
    Quat turn = twistAbout(rotationOf(delta), characterUp());
    baseVelocity_ = (carried - position_) / dt;
    position_ = carried;
    rotation_ = glm::normalize(turn * rotation_);
}

void CharacterMotor::trackPlatform() {
    platform_.active = false;
    if (!grounding_.isStableOnGround || !groundHit_.object || !groundHit_.collider) return;
    platform_.collider = groundHit_.collider;
    platform_.object = groundHit_.object;
    platform_.child = groundHit_.child;
    platform_.pose = MotorQueries::partTransform(*groundHit_.object, groundHit_.child);
    platform_.active = true;
}

// ------------------------------------------------------------------ overlaps

void CharacterMotor::resolveOverlaps() {
    int overlappedCount = 0;
    auto noteOverlap = [&](Collider* collider) {
        if (!collider) return;
        for (int j = 0; j < overlappedCount; ++j) {
            if (overlapped_[static_cast<size_t>(j)] == collider) return;
        }
        if (overlappedCount < kMaxContacts) overlapped_[static_cast<size_t>(overlappedCount++)] = collider;
    };

    for (int iteration = 0; iteration < settings_.maxDepenetrationIterations; ++iteration) {
        int n = queries_.contacts(position_, rotation_, 0.0f, contacts_);
        if (!live()) return;

        // Out of level geometry first: straight out, it cannot push into more of it.
        int rigidCount = 0;
        int softCount = 0;
        for (int i = 0; i < n; ++i) {
            const MotorContact& k = contacts_[static_cast<size_t>(i)];
            float tolerance = k.dynamic ? kDynamicPenetrationTolerance : kRigidPenetrationTolerance;
            if (k.separation >= -tolerance) continue;
            noteOverlap(k.collider);
            CollisionPlane p;
            p.normal = k.normal;
            if (k.dynamic) {
                // Only what lies beyond the tolerance, and no further than that.
                p.offset = k.separation + tolerance;
                p.pushLimit = -p.offset;
                nearPlanes_[static_cast<size_t>(softCount++)] = p;
            } else {
                // Out to half the skin, beyond the tolerance, so a resting contact stays put.
                p.offset = k.separation - settings_.skinWidth * 0.5f;
                movePlanes_[static_cast<size_t>(rigidCount++)] = p;
            }
        }
        if (rigidCount == 0 && softCount == 0) break;
        if (rigidCount > 0) {
            position_ += solvePlanes(Vec3(0), std::span(movePlanes_.data(), rigidCount)).translation;
        }
        if (softCount > 0) {
            // A dynamic body shoves the character, but never through level geometry: what it
            // touches holds, and the shove is swept against the rest.
            for (int i = 0; i < n && softCount < kMaxContacts; ++i) {
                const MotorContact& k = contacts_[static_cast<size_t>(i)];
                if (k.dynamic) continue;
                CollisionPlane p;
                p.normal = k.normal;
                p.offset = std::max(0.0f, k.separation);
                nearPlanes_[static_cast<size_t>(softCount++)] = p;
            }
            Vec3 shove = solvePlanes(Vec3(0), std::span(nearPlanes_.data(), softCount)).translation;
            float length = glm::length(shove);
            MotorHit hit;
            if (length > kMinMove && queries_.sweep(position_, rotation_, shove, hit, false)) {
                shove *= std::max(0.0f, hit.distance - settings_.skinWidth) / length;
            }
            if (!live()) return;
            position_ += shove;
        }
    }

    CharacterController* c = controller();
    if (!c) return;
    for (int i = 0; i < overlappedCount; ++i) {
        // Through the handle: an earlier callback may have destroyed the collider.
        if (Collider* collider = overlapped_[static_cast<size_t>(i)].get()) {
            c->onDiscreteCollisionDetected(*collider);
        }
        if (!live()) return;
    }
}

// ------------------------------------------------------------------ ground

SurfaceSample CharacterMotor::sampleSurface(const MotorHit& hit, const Vec3& atPosition) {
    Vec3 up = characterUp();
    SurfaceSample s;
    s.normal = hit.normal;
    Vec3 toAxis = atPosition - hit.point;
    toAxis -= up * glm::dot(toAxis, up);
    float d = glm::length(toAxis);
    s.distanceFromLedge = d;
    if (d < 1e-3f) {
        s.foundInnerNormal = s.foundOuterNormal = true;
        s.innerNormal = s.outerNormal = hit.normal;
        return s;
    }
    Vec3 towardsAxis = toAxis / d;
    auto side = [&](const Vec3& offset, Vec3& normal) {
        MotorHit h;
        Vec3 base = hit.point + offset;
        if (!queries_.raycast(base + up * kSideProbeHeight, base - up * kSideProbeHeight, h)) {
            return false;
        }
        normal = h.normal;
        return true;
    };
    s.foundInnerNormal = side(-towardsAxis * kSideProbeOffset, s.innerNormal);
    s.foundOuterNormal = side(towardsAxis * kSideProbeOffset, s.outerNormal);
    return s;
}

HitStabilityReport CharacterMotor::judgeHit(const MotorHit& hit, const Vec3& atPosition,
                                            bool withLedges) {
    StabilityRules rules = stabilityRules();
    SurfaceSample sample;
    if (withLedges && rules.ledgeHandling) {
        sample = sampleSurface(hit, atPosition);
    } else {
        sample.normal = sample.innerNormal = sample.outerNormal = hit.normal;
        sample.foundInnerNormal = sample.foundOuterNormal = true;
    }
    HitStabilityReport report = classifyHit(sample, rules);
    if (CharacterController* c = controller(); c && hit.collider) {
        c->processHitStabilityReport(*hit.collider, hit.normal, hit.point, atPosition, rotation_,
                                     report);
    }
    return report;
}

void CharacterMotor::probeGround() {
    grounding_ = {};
    groundHit_ = {};
    if (mustUnground()) return;

    Vec3 up = characterUp();
    float reach = kGroundReach + std::max(0.0f, settings_.groundDetectionExtraDistance);
    bool snapping = settings_.groundSnapping && lastGrounding_.isStableOnGround;
    float distance = snapping ? std::max(reach, settings_.maxStepHeight) : reach;

    // Sweep down; on a surface too steep to stand on, slide along it once more, so a capsule
    // wedged between a steep face and the floor still finds the floor.
    Vec3 probe = position_;
    Vec3 dir = -up;
    float left = distance;
    bool found = false;
    MotorHit ground;
    HitStabilityReport report;
    for (int i = 0; i < 2 && left > kMinMove; ++i) {
        MotorHit hit;
        if (!queries_.sweep(probe, rotation_, dir * left, hit)) break;
        if (!live()) return;
        float advance = std::max(0.0f, hit.distance - settings_.skinWidth);
        probe += dir * advance;
        left -= advance;
        report = judgeHit(hit, probe, true);
        if (!live()) return;
        ground = hit;
        found = true;
        if (report.isStable) break;
        dir -= hit.normal * glm::dot(dir, hit.normal);
        float len = glm::length(dir);
        if (len < 1e-3f) break;
        dir /= len;
    }
    if (!found) return;

    float drop = glm::dot(position_ - probe, up);
    bool withinReach = drop <= reach + 1e-5f;
    // Snapping reaches further down. Over a ledge it holds the character level instead of
    // pulling it down the rounded edge, until the capsule is past the edge.
    bool stable = report.isStable && (withinReach || snapping);
    if (!withinReach && !stable) return;

    StabilityRules rules = stabilityRules();
    SurfaceSample sample;
    sample.normal = ground.normal;
    grounding_.foundAnyGround = true;
    grounding_.isStableOnGround = stable;
    grounding_.snappingPrevented = report.snappingPrevented;
    grounding_.groundNormal = effectiveGroundNormal(sample, report, rules);
    grounding_.innerGroundNormal = report.foundInnerNormal ? report.innerNormal : up;
    grounding_.outerGroundNormal = report.foundOuterNormal ? report.outerNormal : up;
    grounding_.groundPoint = ground.point;
    grounding_.groundCollider = ground.collider;
    groundHit_ = ground;
    if (stable && !report.snappingPrevented) position_ = probe;

    if (CharacterController* c = controller(); c && ground.collider) {
        c->onGroundHit(*ground.collider, ground.normal, ground.point, report);
    }
}

// ------------------------------------------------------------------ movement

void CharacterMotor::move(const Vec3& delta) {
    Vec3 up = characterUp();
    bool grounded = grounding_.isStableOnGround && !mustUnground();
    Vec3 groundNormal = grounding_.groundNormal;
    int planeCount = 0;
    int velocityPlaneCount = 0;
    Vec3 remaining = delta;
    if (glm::length(remaining) < kMinMove) return;

    auto addPlane = [&](const Vec3& normal, bool dynamic) {
        CollisionPlane p;
        p.normal = normal;
        if (planeCount < kMaxPlanes) movePlanes_[static_cast<size_t>(planeCount++)] = p;
        if (!dynamic && velocityPlaneCount < kMaxPlanes) {
            velocityPlanes_[static_cast<size_t>(velocityPlaneCount++)] = p;
        }
    };
    auto clipToPlanes = [&] {
        remaining = clipVector(remaining, std::span(movePlanes_.data(), planeCount));
        velocity_ = clipVector(velocity_, std::span(velocityPlanes_.data(), velocityPlaneCount));
        if (grounded) {
            // Sliding along an obstacle keeps the character on its ground.
            remaining = alongSurface(remaining, groundNormal, up);
            velocity_ = alongSurface(velocity_, groundNormal, up);
        }
    };

    // Collide into planes: what is already within a hair of the capsule bounds the move
    // before any sweep, all of it at once, so a capsule pressed into a corner or a gap settles
    // against both sides instead of sliding from one to the other every step. Ground it may
    // walk onto is left to the sweeps below.
    StabilityRules rules = stabilityRules();
    float skin = settings_.skinWidth;
    int touching = queries_.contacts(position_, rotation_, skin * kNearPlaneReach, contacts_);
    if (!live()) return;
    int nearCount = 0;
    for (int k = 0; k < touching; ++k) {
        const MotorContact& c = contacts_[static_cast<size_t>(k)];
        bool stable = isStableNormal(c.normal, rules);
        if (grounded && stable) continue;
        CollisionPlane& p = nearPlanes_[static_cast<size_t>(nearCount)];
        p = CollisionPlane{};
        p.normal = obstructionNormal(c.normal, groundNormal, up, grounded, stable);
        p.offset = c.separation - skin;
        nearContact_[static_cast<size_t>(nearCount++)] = k;
    }
    if (nearCount > 0) {
        PlaneSolverResult solved =
            solvePlanes(remaining, std::span(nearPlanes_.data(), nearCount));
        Vec3 original = remaining;
        bool stepped = false;
        for (int i = 0; i < nearCount && !stepped; ++i) {
            const CollisionPlane& p = nearPlanes_[static_cast<size_t>(i)];
            if (p.push <= 0) continue;  // it did not hold the move back
            const MotorContact& c = contacts_[static_cast<size_t>(nearContact_[static_cast<size_t>(i)])];
            MotorHit hit;
            hit.collider = c.collider;
            hit.object = c.object;
            hit.child = c.child;
            hit.point = c.point;
            hit.normal = c.normal;
            hit.dynamic = c.dynamic;
            Vec3 stepMove = original;
            if (!obstruct(hit, stepMove, grounded)) return;
            if (stepped_) {
                // Up onto a step: the rest of the move goes on from there.
                stepped = true;
                remaining = stepMove;
                break;
            }
            if (hit.dynamic && settings_.pushDynamicBodies) pushBody(hit);
            addPlane(p.normal, hit.dynamic);
        }
        if (!stepped) {
            remaining = solved.translation;
            velocity_ = clipVector(velocity_, std::span(velocityPlanes_.data(), velocityPlaneCount));
            if (grounded) velocity_ = alongSurface(velocity_, groundNormal, up);
        }
    }

    for (int i = 0; i < settings_.maxMovementIterations; ++i) {
        float length = glm::length(remaining);
        if (length < kMinMove) return;
        MotorHit hit;
        if (!queries_.sweep(position_, rotation_, remaining, hit)) {
            position_ += remaining;
            return;
        }
        if (!live()) return;
        Vec3 dir = remaining / length;
        float advance = std::max(0.0f, hit.distance - settings_.skinWidth);
        position_ += dir * advance;
        remaining = dir * (length - advance);

        if (!obstruct(hit, remaining, grounded)) return;
        if (stepped_) continue;
        if (hit.dynamic && settings_.pushDynamicBodies) pushBody(hit);

        if (grounded && lastHitStable_) {
            // Walking onto new ground (a ramp): carry on along it at the same speed.
            groundNormal = hit.normal;
            remaining = alongSurface(remaining, groundNormal, up);
            velocity_ = alongSurface(velocity_, groundNormal, up);
            continue;
        }

        addPlane(obstructionNormal(hit.normal, groundNormal, up, grounded, lastHitStable_),
                 hit.dynamic);
        clipToPlanes();
    }
}

bool CharacterMotor::obstruct(const MotorHit& hit, Vec3& remaining, bool grounded) {
    HitStabilityReport report = judgeHit(hit, position_, false);
    if (!live()) return false;
    float height = glm::dot(hit.point - position_, characterUp());
    stepped_ = grounded && !report.isStable && settings_.stepHandling && !hit.dynamic &&
               height <= settings_.maxStepHeight && tryStep(remaining, hit);
    if (!live()) return false;
    report.validStepDetected = stepped_;
    lastHitStable_ = report.isStable;
    if (CharacterController* c = controller(); c && hit.collider) {
        c->onMovementHit(*hit.collider, hit.normal, hit.point, report);
        if (!live()) return false;
    }
    return true;
}

bool CharacterMotor::tryStep(Vec3& remaining, const MotorHit& obstacle) {
    Vec3 up = characterUp();
    float skin = settings_.skinWidth;
    Vec3 forward = remaining - up * glm::dot(remaining, up);
    float run = glm::length(forward);
    if (run < kMinMove) return false;
    Vec3 forwardDir = forward / run;

    // Up, as far as the step height or a ceiling allows, and above the obstacle's edge.
    MotorHit h;
    float rise = settings_.maxStepHeight;
    if (queries_.sweep(position_, rotation_, up * rise, h)) rise = std::max(0.0f, h.distance - skin);
    if (!live()) return false;
    if (rise < glm::dot(obstacle.point - position_, up)) return false;
    Vec3 raised = position_ + up * rise;

    // Across, as far as the move goes.
    float across = run;
    if (queries_.sweep(raised, rotation_, forward, h)) across = std::max(0.0f, h.distance - skin);
    if (!live() || across < kMinMove) return false;
    Vec3 over = raised + forwardDir * across;

    // Down onto the step; it must be higher than where the character stood, and stable.
    if (!queries_.sweep(over, rotation_, -up * (rise + skin), h)) return false;
    if (!live()) return false;
    Vec3 landed = over - up * std::max(0.0f, h.distance - skin);
    if (glm::dot(landed - position_, up) < kMinStepRise) return false;
    HitStabilityReport landing = judgeHit(h, landed, true);
    if (!live() || !landing.isStable) return false;

    position_ = landed;
    remaining = forwardDir * (run - across);
    return true;
}

void CharacterMotor::pushBody(const MotorHit& hit) {
    RigidBody* body = runtime().system<PhysicsWorld>().bodyOf(hit.object);
    if (!body || body->isKinematic() || body->mass() <= 0) return;
    Vec3 into = -hit.normal;
    float characterSpeed = glm::dot(velocity_, into);
    if (characterSpeed <= 0) return;
    float bodySpeed = glm::dot(body->pointVelocity(hit.point), into);
    if (bodySpeed >= characterSpeed) return;
    // A perfectly inelastic push between the character's mass and the body's.
    float m = body->mass();
    float reduced = settings_.mass * m / (settings_.mass + m);
    body->addForceAtPosition(into * ((characterSpeed - bodySpeed) * reduced), hit.point,
                             ForceMode::Impulse);
}

}  // namespace engine
