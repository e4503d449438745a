// The solving stages of a motor step: out of overlaps, then along the velocity.
#include <algorithm>
#include <cmath>

#include "engine/motor/character_motor.h"
#include "engine/motor/motor_tuning.h"
#include "engine/motor/velocity_clip.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

using namespace motor_tuning;

namespace {

Vec3 alongSurface(const Vec3& v, const Vec3& normal, const Vec3& up) {
    return directionTangentToSurface(v, normal, up) * glm::length(v);
}

}  // namespace

// ------------------------------------------------------------------ overlaps

void CharacterMotor::resolveOverlaps() {
    int overlappedCount = 0;
    auto noteOverlap = [&](Collider* collider) {
        if (!collider) return;
        for (int j = 0; j < overlappedCount; ++j) {
            if (overlapped_[static_cast<size_t>(j)] == collider) return;
        }
        if (overlappedCount < kMaxContacts)
            overlapped_[static_cast<size_t>(overlappedCount++)] = collider;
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
            position_ +=
                solvePlanes(Vec3(0), std::span(movePlanes_.data(), rigidCount)).translation;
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
        PlaneSolverResult solved = solvePlanes(remaining, std::span(nearPlanes_.data(), nearCount));
        Vec3 original = remaining;
        bool stepped = false;
        for (int i = 0; i < nearCount && !stepped; ++i) {
            const CollisionPlane& p = nearPlanes_[static_cast<size_t>(i)];
            if (p.push <= 0) continue;  // it did not hold the move back
            const MotorContact& c =
                contacts_[static_cast<size_t>(nearContact_[static_cast<size_t>(i)])];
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
            velocity_ =
                clipVector(velocity_, std::span(velocityPlanes_.data(), velocityPlaneCount));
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
    if (queries_.sweep(position_, rotation_, up * rise, h))
        rise = std::max(0.0f, h.distance - skin);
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
