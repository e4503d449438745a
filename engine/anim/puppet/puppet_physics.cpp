#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/puppet/puppet.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"

// A puppet's work around each physics step: following the animation, pinning, the joint
// pass that keeps limbs in their sockets, and putting a settled corpse to sleep.
namespace engine {

namespace {

// Contacts closer than this count as touching the ground.
constexpr float kTouching = 0.01f;

}  // namespace

// ---------------------------------------------------------------- physics steps

void Puppet::ignoreInternalCollisions() {
    // Bullet bodies are made anew when a body is enabled again; set up once per set.
    bool same = ignoredFor_.size() == muscles_.size();
    for (size_t i = 0; same && i < muscles_.size(); ++i) {
        RigidBody* rb = muscles_[i].rigidBody();
        same = ignoredFor_[i] == (rb ? rb->bulletBody() : nullptr);
    }
    if (same) return;
    ignoredFor_.clear();
    for (Muscle& m : muscles_) {
        RigidBody* rb = m.rigidBody();
        ignoredFor_.push_back(rb ? rb->bulletBody() : nullptr);
    }
    // Thin limbs falling fast would sink a hand's depth into the ground between two steps:
    // sweep them (the joint pass mends what the sweep's clamping does to the sockets).
    for (Muscle& m : muscles_) {
        RigidBody* rb = m.rigidBody();
        if (!rb || !rb->bulletBody()) continue;
        rb->bulletBody()->setCcdMotionThreshold(m.thickness * 0.5f);
        rb->bulletBody()->setCcdSweptSphereRadius(m.thickness * 0.4f);
    }
    // The limbs overlap at the joints; they never collide with each other.
    for (Muscle& a : muscles_) {
        for (Muscle& b : muscles_) {
            RigidBody* ra = a.rigidBody();
            RigidBody* rb = b.rigidBody();
            if (&a == &b || !ra || !rb || !ra->bulletBody() || !rb->bulletBody()) continue;
            ra->bulletBody()->setIgnoreCollisionCheck(rb->bulletBody(), true);
        }
    }
}

void Puppet::teleportToTargets() {
    for (Muscle& m : muscles_) {
        RigidBody* rb = m.rigidBody();
        if (rb) {
            // Through the body: a kinematic limb that jumped would hit what it lands in at
            // the speed of the jump.
            rb->setPosition(m.targetPosition);
            rb->setRotation(m.targetRotation);
        } else if (SceneObject* o = m.object.get()) {
            o->transform().setPositionAndRotation(m.targetPosition, m.targetRotation);
        }
        if (rb && mode_ == PuppetMode::Active) {
            rb->setVelocity(Vec3(0));
            rb->setAngularVelocity(Vec3(0));
        }
    }
}

void Puppet::pin(Muscle& m, float dt) {
    RigidBody* rb = m.rigidBody();
    if (!rb || dt <= 0) return;
    const float pw = std::clamp(pinWeight, 0.0f, 1.0f);
    const Vec3 toTarget = (m.targetPosition - rb->position()) / dt;
    rb->setVelocity(rb->velocity() + (toTarget - rb->velocity()) * pw);
    const float mw = std::clamp(muscleWeight, 0.0f, 1.0f);
    Quat turn = m.targetRotation * glm::inverse(rb->rotation());
    if (turn.w < 0) turn = -turn;
    const float angle = 2 * std::acos(std::clamp(turn.w, -1.0f, 1.0f));
    const Vec3 axis = glm::length(Vec3(turn.x, turn.y, turn.z)) > 1e-6f
                          ? glm::normalize(Vec3(turn.x, turn.y, turn.z))
                          : kUp;
    const Vec3 spin = axis * (angle / dt);
    rb->setAngularVelocity(rb->angularVelocity() + (spin - rb->angularVelocity()) * mw);
}

void Puppet::beforeStep(float dt) {
    if (!built_ || mode_ == PuppetMode::Disabled) return;
    if (teleportPending_) {
        teleportToTargets();
        teleportPending_ = false;
        if (mode_ == PuppetMode::Kinematic) return;
    }
    if (mode_ == PuppetMode::Kinematic) {
        // Only the bodies still in the world follow; the other muscles are placed on the
        // animation when they join it.
        for (Muscle& m : muscles_) {
            RigidBody* rb = m.rigidBody();
            if (rb && rb->enabled()) {
                rb->movePosition(m.targetPosition);
                rb->moveRotation(m.targetRotation);
            }
        }
        return;
    }
    // Simulated: internal collisions are off for the Bullet bodies as they are now.
    runtime().system<PhysicsWorld>().flush();
    ignoreInternalCollisions();
    // A settled corpse costs nothing; it wakes within a step (a hit, a crate), so it sleeps
    // with every limit engaged. (A living body is woken by its pins.)
    const bool sleeping = state_ == PuppetState::Dead && asleep();
    if (sleeping && sleepsWithAllLimits_) return;
    sleepsWithAllLimits_ = sleeping;
    // A chain of fifteen bodies needs more solver passes than loose props; Bullet takes a
    // count per constraint (joints are made anew when a body comes back, so set it each step).
    // Limits out of a step's reach cost rows for nothing; but a dragged body's projection
    // holds its limbs on their limits, where the rows do the work of the pull.
    const int iterations = solverIterationsNow();
    for (Muscle& m : muscles_) {
        if (ConfigurableJoint* j = m.joint.get(); j && j->constraint()) {
            j->constraint()->setOverrideNumSolverIterations(iterations);
            if (m.projection == JointProjection::None && !sleeping) {
                j->engageReachableLimits(dt);
            } else {
                j->engageAllLimits();
            }
        }
    }
    if (state_ == PuppetState::Alive) {
        for (Muscle& m : muscles_) pin(m, dt);
    }
}

int Puppet::solverIterationsNow() const {
    if (state_ == PuppetState::Alive) return settings.pinnedSolverIterations;
    const bool projected = std::any_of(muscles_.begin(), muscles_.end(), [](const Muscle& m) {
        return m.projection != JointProjection::None;
    });
    return projected ? settings.projectedSolverIterations : settings.solverIterations;
}

void Puppet::afterStep(float dt) {
    if (!built_ || mode_ != PuppetMode::Active) return;
    if (asleep()) return;  // a settled corpse costs nothing until something wakes it
    keepJointsTogether();
    if (state_ == PuppetState::Dead) settle(dt);
}

bool Puppet::asleep() const {
    for (const Muscle& m : muscles_) {
        if (RigidBody* rb = m.rigidBody(); rb && !rb->isSleeping()) return false;
    }
    return !muscles_.empty();
}

void Puppet::settle(float dt) {
    // A limp body keeps a faint tremble that the world's sleep test never lets go of; once
    // it has lain still long enough it is put to sleep as a whole.
    // Measured by kinetic energy, so a twitching hand does not count for much.
    float energy = 0;
    for (const Muscle& m : muscles_) {
        if (RigidBody* rb = m.rigidBody())
            energy += 0.5f * rb->mass() * glm::dot(rb->velocity(), rb->velocity());
    }
    restTime_ = energy < settings.settleEnergy ? restTime_ + dt : 0.0f;
    if (restTime_ < settings.settleTime) return;
    for (Muscle& m : muscles_) {
        if (RigidBody* rb = m.rigidBody()) rb->sleep();
    }
    restTime_ = 0;
}

void Puppet::gatherGroundContacts() {
    for (Muscle& m : muscles_) {
        m.groundNormal = Vec3(0);
        m.groundDepth = 0;
    }
    PhysicsWorld& world = runtime().system<PhysicsWorld>();
    btDispatcher& dispatcher = *world.dynamicsWorld().getDispatcher();
    const Transform* self = &transform();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        RigidBody* a = world.bodyOf(manifold->getBody0());
        RigidBody* b = world.bodyOf(manifold->getBody1());
        const bool mineA = a && a->transform().parent() == self;
        const bool mineB = b && b->transform().parent() == self;
        if (mineA == mineB) continue;  // not ours, or between two of our own muscles
        RigidBody* muscleBody = mineA ? a : b;
        Muscle* m = nullptr;
        for (Muscle& candidate : muscles_) {
            if (candidate.rigidBody() == muscleBody) m = &candidate;
        }
        if (!m) continue;
        // The deepest touching point; Bullet's normal points from body 1 towards body 0.
        float deepest = kTouching;
        for (int k = 0; k < manifold->getNumContacts(); ++k) {
            const btManifoldPoint& pt = manifold->getContactPoint(k);
            if (pt.getDistance() >= deepest) continue;
            deepest = pt.getDistance();
            m->groundNormal = toVec3(pt.m_normalWorldOnB) * (mineA ? 1.0f : -1.0f);
            m->groundDepth = std::max(0.0f, -deepest);
        }
    }
}

void Puppet::keepJointsTogether() {
    gatherGroundContacts();
    // Work on copies of the poses; the transforms are written once at the end.
    for (Muscle& m : muscles_) {
        m.passMoves = false;
        if (!m.object || !m.rigidBody()) continue;
        m.passMoves = true;
        m.passPosition = m.object->transform().position();
    }
    for (Muscle& m : muscles_) {
        if (m.parent >= 0 && muscles_[m.parent].passMoves) {
            m.passAnchor = muscles_[m.parent].object->transform().rotation() * m.anchorInParent;
        }
    }
    for (int pass = 0; pass < settings.jointPasses; ++pass) {
        for (Muscle& m : muscles_) {
            // Projected joints are put back by the physics world itself.
            if (m.parent < 0 || m.projection != JointProjection::None) continue;
            Muscle& pm = muscles_[m.parent];
            if (!m.passMoves || !pm.passMoves) continue;
            Vec3 gap = pm.passPosition + m.passAnchor - m.passPosition;
            // Bullet closes small gaps itself, through the contacts; the pass only takes out
            // what goes beyond the slack.
            const float length = glm::length(gap);
            if (length <= settings.jointSlack || length < 1e-5f) continue;
            gap *= (length - settings.jointSlack) / length;
            // Split by inverse mass, which keeps the pair's centre of mass in place...
            const float ip = 1 / pm.rigidBody()->mass(), ic = 1 / m.rigidBody()->mass();
            const float wc = ic / (ip + ic);
            Vec3 moveChild = gap * wc;
            Vec3 moveParent = -gap * (1 - wc);
            // ...except that a limb on the ground is never pushed into it: the other side
            // of the joint takes that part of the move.
            shiftOffGround(moveChild, moveParent, m);
            shiftOffGround(moveParent, moveChild, pm);
            pm.passPosition += moveParent;
            m.passPosition += moveChild;
        }
    }
    // Last, a walk from the root out in which each child alone takes what still exceeds the
    // cap: where the ground held both sides, a socket never stays open wider than that.
    for (Muscle& m : muscles_) {
        if (m.parent < 0 || m.projection != JointProjection::None) continue;
        const Muscle& pm = muscles_[m.parent];
        if (!m.passMoves || !pm.passMoves) continue;
        const Vec3 gap = pm.passPosition + m.passAnchor - m.passPosition;
        const float length = glm::length(gap);
        if (length > settings.jointCap)
            m.passPosition += gap * ((length - settings.jointCap) / length);
    }
    // Only what the pass moved; as the solver's own work, it neither wakes nor teleports.
    for (Muscle& m : muscles_) {
        if (m.passMoves && m.passPosition != m.object->transform().position())
            m.rigidBody()->correctPosition(m.passPosition);
    }
}

void Puppet::shiftOffGround(Vec3& move, Vec3& other, Muscle& m) const {
    const float into = -glm::dot(move, m.groundNormal);
    if (into <= 0) return;
    // All passes together may press a limb only so deep; the rest of the move goes to the
    // other side of the joint, away from the ground.
    const float allowed = std::max(0.0f, settings.groundGive - m.groundDepth);
    const float taken = std::min(into, allowed);
    m.groundDepth += taken;
    const Vec3 lift = m.groundNormal * (into - taken);
    move += lift;
    other += lift;
}

}  // namespace engine
