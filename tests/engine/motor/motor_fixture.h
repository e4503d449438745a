/*
 * Provides the scene the motor tests share: builders for boxes, slopes and a character, a
 * controller that steers it and records what it is told, and an overlap check. character() ties
 * motor and controller together; steps() then advances the runtime, and the motor calls back into
 * the controller along the way. penetration() asks Bullet directly, so it doesn't depend on the
 * motor's own reports. Tests use the scene as a gtest fixture or build a MotorScene per case.
 */
#pragma once
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/motor/character_controller.h"
#include "engine/motor/character_motor.h"
#include "engine/motor/motor_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace motor_test {

using namespace engine;

// Length of a step in seconds; the distances tests expect come from it, such as 5 units/s * 0.02 =
// 0.1 per step.
constexpr float kStep = 0.02f;
// A layer of its own lets a query mask pick out the character alone.
constexpr int kCharacterLayer = 8;

// Walks at a set planar velocity: along the ground while stable on it (turning onto the
// face it heads for at a ledge), under gravity in the air. Records what the motor reports.
class WalkController : public CharacterController {
  public:
    // Has to be set before the first step, since updateVelocity reads it without a check.
    CharacterMotor* motor = nullptr;
    Vec3 walk{0};
    Vec3 gravity{0, -30, 0};
    std::vector<Collider*> ignored;

    std::vector<std::string> calls;  // callback names, when recording
    // Governs only calls; the collider lists and steps fill regardless.
    bool record = false;
    std::vector<Collider*> filtered;  // every collider offered to the filter
    std::vector<Collider*> groundHits;
    std::vector<Collider*> movementHits;
    int steps = 0;

    void beforeCharacterUpdate(float) override { note("before"); }
    void postGroundingUpdate(float) override { note("postGrounding"); }
    void updateRotation(Quat&, float) override { note("rotation"); }
    void updateVelocity(Vec3& v, float dt) override {
        note("velocity");
        ++steps;
        const CharacterGroundingReport& g = motor->groundingStatus();
        Vec3 up = motor->characterUp();
        // A motor about to leave the ground takes the air branch, so its vertical speed isn't
        // flattened onto the surface.
        if (g.isStableOnGround && !motor->mustUnground()) {
            Vec3 n = g.groundNormal;
            if (g.snappingPrevented && glm::length(walk) > 0) {
                // The vector from the contact to the character shows which side of the edge it is
                // on. Walking the same way leads further out, so the outer face counts; walking
                // back uses the inner one. A walk of zero has no heading and keeps the ground
                // normal.
                n = glm::dot(walk, motor->transientPosition() - g.groundPoint) >= 0
                        ? g.outerGroundNormal
                        : g.innerGroundNormal;
            }
            // Scaled by the walk's length, so the speed along a slope is the same as on the flat.
            v = motor->directionTangentToSurface(walk, n) * glm::length(walk);
        } else {
            // Only the vertical part survives; the planar part is replaced by the walk. A rise of
            // 3 becomes 3 - 30 * 0.02 = 2.4 after one step.
            float vertical = glm::dot(v, up);
            v = walk + up * vertical + gravity * dt;
        }
    }
    void afterCharacterUpdate(float) override { note("after"); }
    bool isColliderValidForCollisions(Collider& c) override {
        note("filter");
        // Noted before the verdict, so ignored colliders are listed as well.
        filtered.push_back(&c);
        return std::find(ignored.begin(), ignored.end(), &c) == ignored.end();
    }
    void onGroundHit(Collider& c, const Vec3&, const Vec3&, const HitStabilityReport&) override {
        note("groundHit");
        groundHits.push_back(&c);
    }
    void onMovementHit(Collider& c, const Vec3&, const Vec3&, const HitStabilityReport&) override {
        note("movementHit");
        movementHits.push_back(&c);
    }
    void processHitStabilityReport(Collider&, const Vec3&, const Vec3&, const Vec3&, const Quat&,
                                   HitStabilityReport&) override {
        note("stability");
    }
    void onDiscreteCollisionDetected(Collider&) override { note("discrete"); }

    bool met(Collider* c, const std::vector<Collider*>& list) const {
        return std::find(list.begin(), list.end(), c) != list.end();
    }

  private:
    void note(const char* what) {
        if (record) calls.push_back(what);
    }
};

// A headless runtime with level geometry and characters; a test builds one per scene.
struct MotorScene {
    PhysicsWorld& world() { return rt.system<PhysicsWorld>(); }

    SceneObject* make(const std::string& name, const Vec3& position,
                      const Quat& rotation = identityQuat()) {
        SceneObject* o = rt.createObject(name);
        // Placed before the caller adds components, so a collider starts out at its final pose.
        o->transform().setPositionAndRotation(position, rotation);
        return o;
    }
    // A static box with its top face at y = top.
    BoxCollider* floor(float top = 0, const Vec3& size = {60, 1, 60}) {
        // The centre lies half the thickness below the top: for the default size, top 0 puts it at
        // -0.5.
        return make("Floor", {0, top - size.y / 2, 0})->addComponent<BoxCollider>(size);
    }
    BoxCollider* box(const std::string& name, const Vec3& center, const Vec3& size,
                     const Quat& rotation = identityQuat()) {
        return make(name, center, rotation)->addComponent<BoxCollider>(size);
    }
    // A slope rising towards +z at the given angle whose surface passes through (0, 0, z0)
    // and runs far enough either way.
    BoxCollider* slope(float degrees, float z0 = 0, float length = 40) {
        float a = glm::radians(degrees);
        Quat q = angleAxis(-degrees, kRight);  // tips +z upwards
        Vec3 up{0, std::cos(a), -std::sin(a)};
        // Goes back half the box's thickness along its normal, which brings the upper face through
        // (0, 0, z0).
        Vec3 centre = Vec3(0, 0, z0) - up * 0.5f;
        return box("Slope", centre, {20, 1, length}, q);
    }

    CharacterMotor* character(const Vec3& position, const CharacterMotorSettings& s = {}) {
        SceneObject* o = make("Character", position);
        o->setLayer(kCharacterLayer);
        auto* motor = o->addComponent<CharacterMotor>(s);
        // The scene has one controller, so a second character would take over its motor pointer.
        controller.motor = motor;
        motor->setController(&controller);
        return motor;
    }

    void steps(int n) { rt.runFrames(n, kStep); }

    // How deep the character's capsule is in anything else, straight from Bullet (0 when it
    // is clear).
    float penetration(const CharacterMotor& m) {
        struct Deepest : btCollisionWorld::ContactResultCallback {
            const btCollisionObject* self = nullptr;
            float depth = 0;
            // Replaces Bullet's own group and mask check, so layers don't matter here. The
            // character's capsule is skipped because the probe lies right on it, and objects
            // without contact response, such as triggers, are no obstacles.
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                return o != self &&
                       !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
            }
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                     const btCollisionObjectWrapper*, int, int) override {
                // Bullet reports overlap as a negative distance: -0.02 becomes a depth of 0.02,
                // while a positive gap leaves depth at 0.
                depth = std::max(depth, -cp.getDistance());
                return 0;
            }
        } cb;
        // Bullet measures a capsule's height between the centres of its end spheres, so both radii
        // come off: 2 high with radius 0.5 gives 1.
        btCapsuleShape shape(m.capsuleRadius(), m.capsuleHeight() - 2 * m.capsuleRadius());
        btCollisionObject probe;
        probe.setCollisionShape(&shape);
        // The motor's position is at the capsule's foot, while Bullet places shapes by their
        // centre.
        Vec3 centre = m.transientPosition() + m.characterUp() * (m.capsuleHeight() / 2);
        probe.setWorldTransform(toBt(centre, m.transientRotation()));
        cb.self = m.capsule()->collisionObject();
        world().dynamicsWorld().contactTest(&probe, cb);
        return cb.depth;
    }
    // Overlaps of up to 3 mm count as clear by default.
    bool insideSomething(const CharacterMotor& m, float tolerance = 0.003f) {
        return penetration(m) > tolerance;
    }

    // Members are destroyed in reverse order, so this has to stay above rt: motors in the runtime
    // still point at it while they are torn down.
    WalkController controller;  // outlives the runtime
    Runtime rt;
};

// gtest makes a new object for each test, so no scene is carried over from one to the next.
class MotorTest : public ::testing::Test, public MotorScene {};

}  // namespace motor_test
