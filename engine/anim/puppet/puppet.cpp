#include "engine/anim/puppet/puppet.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/anim/puppet/puppet_system.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

namespace {

// The direction the joint twists about: towards the end bone, or on along the parent.
Vec3 aimOf(const MuscleSettings& s, Transform& root, Transform& bone) {
    if (s.endBone != HumanBone::Count) {
        if (Transform* end = findHumanBone(root, s.endBone)) {
            Vec3 d = end->position() - bone.position();
            if (glm::length(d) > 1e-5f) return glm::normalize(d);
        }
    }
    if (Transform* p = bone.parent()) {
        Vec3 d = bone.position() - p->position();
        if (glm::length(d) > 1e-5f) return glm::normalize(d);
    }
    return kUp;
}

// Contacts closer than this count as touching the ground.
constexpr float kTouching = 0.01f;

// The smallest extent of a muscle's shape.
float muscleThickness(const MuscleSettings& s) {
    if (s.shape == MuscleShape::Capsule) return 2 * s.radius;
    return std::min({s.boxSize.x, s.boxSize.y, s.boxSize.z});
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void Puppet::onCreate() {
    runtime().system<AnimationSystem>().add(*this, *this);
    runtime().system<PuppetSystem>().add(*this);
}

void Puppet::onStart() {
    if (!built_) build();
}

void Puppet::onEnable() {
    // Back from being inactive, a living body starts again where the animation is; a corpse
    // stays where it lay.
    if (built_ && state_ == PuppetState::Alive) teleportPending_ = true;
}

void Puppet::onDisable() {
    if (mapped_) fixer_.restore();
    mapped_ = false;
}

Transform* Puppet::findTargetRoot() {
    if (SceneObject* t = targetRoot.get()) return &t->transform();
    Transform* parent = transform().parent();
    if (!parent) return nullptr;
    for (Transform* c : parent->children()) {
        if (c == &transform()) continue;
        if (findHumanBone(*c, HumanBone::Hips)) {
            targetRoot = &c->object();
            return c;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- building

bool Puppet::build() {
    Transform* root = findTargetRoot();
    if (!root) {
        Log::error("Puppet on \"" + object().name() + "\": no animated character with a rig to follow");
        return false;
    }
    muscles_.clear();
    fixer_.clear();
    muscles_.reserve(settings.muscles.size());
    for (const MuscleSettings& s : settings.muscles) buildMuscle(s, *root);
    built_ = true;
    teleportPending_ = true;
    readTargets();
    applyMode();
    return true;
}

void Puppet::buildMuscle(const MuscleSettings& s, Transform& root) {
    Transform* bone = findHumanBone(root, s.bone);
    if (!bone) {
        Log::error("Puppet on \"" + object().name() + "\": the rig has no bone \"" + std::string(humanBoneName(s.bone)) +
                   "\"");
        return;
    }
    int parent = -1;
    if (s.parent != HumanBone::Count) {
        for (size_t i = 0; i < muscles_.size(); ++i) {
            if (muscles_[i].bone == s.parent) parent = static_cast<int>(i);
        }
        if (parent < 0) {
            Log::error("Puppet on \"" + object().name() + "\": muscle \"" + std::string(humanBoneName(s.bone)) +
                       "\" has no parent muscle \"" + std::string(humanBoneName(s.parent)) + "\"");
            return;
        }
    }

    // The muscle object sits on the bone, so its pose is the bone's pose.
    SceneObject* o = runtime().createObject(std::string(humanBoneName(s.bone)), &transform());
    o->setLayer(object().layer());
    o->transform().setPositionAndRotation(bone->position(), bone->rotation());
    if (s.shape == MuscleShape::Box) {
        o->addComponent<BoxCollider>(s.boxSize, s.boxCenter)->setFriction(settings.friction);
    } else {
        Transform* end = findHumanBone(root, s.endBone);
        Vec3 local = end ? glm::inverse(bone->rotation()) * (end->position() - bone->position()) : Vec3(0, -0.2f, 0);
        int axis = 0;
        for (int i = 1; i < 3; ++i) {
            if (std::abs(local[i]) > std::abs(local[axis])) axis = i;
        }
        float height = std::max(glm::length(local), 2 * s.radius);
        o->addComponent<CapsuleCollider>(s.radius, height, axis, local * 0.5f)->setFriction(settings.friction);
    }
    auto* rb = o->addComponent<RigidBody>();
    rb->setMass(s.mass);
    rb->setDrag(settings.drag);
    rb->setAngularDrag(settings.angularDrag);
    rb->setKinematic(true);

    Muscle m;
    m.bone = s.bone;
    m.parent = parent;
    m.target = &bone->object();
    m.object = o;
    m.body = rb;
    m.thickness = muscleThickness(s);
    muscles_.push_back(std::move(m));
    fixer_.add(bone);
    if (parent >= 0) configureJoint(muscles_.back(), s);
}

void Puppet::configureJoint(Muscle& m, const MuscleSettings& s) {
    Transform& child = m.object->transform();
    Transform& parent = muscles_[m.parent].object->transform();
    Transform* root = findTargetRoot();
    // Joint axes: x the character's right (the bend of knees and elbows), y along the bone
    // (the twist), both taken at build and given in the muscle's own space.
    const Vec3 y = aimOf(s, *root, m.target->transform());
    Vec3 x = root->right() - y * glm::dot(root->right(), y);
    if (glm::length(x) < 1e-3f) x = glm::cross(y, root->forward());
    x = glm::normalize(x);
    m.anchorInParent = glm::inverse(parent.rotation()) * (child.position() - parent.position());

    auto* joint = m.object->addComponent<ConfigurableJoint>();
    joint->setAxis(glm::inverse(child.rotation()) * x);
    joint->setSecondaryAxis(glm::inverse(child.rotation()) * y);
    joint->setConnectedBody(muscles_[m.parent].rigidBody());
    ConfigurableJointSettings js;
    js.xMotion = js.yMotion = js.zMotion = ConfigurableJointMotion::Locked;
    js.angularXMotion = js.angularYMotion = js.angularZMotion = ConfigurableJointMotion::Limited;
    js.lowAngularXLimit.limit = s.lowerLimit.x;
    js.highAngularXLimit.limit = s.upperLimit.x;
    js.angularYLimit.limit = std::max(std::abs(s.lowerLimit.y), std::abs(s.upperLimit.y));
    js.angularZLimit.limit = std::max(std::abs(s.lowerLimit.z), std::abs(s.upperLimit.z));
    // Damping without a spring: a limp body settles instead of flopping on.
    js.angularXDrive.positionDamper = settings.jointDamping;
    js.angularYZDrive.positionDamper = settings.jointDamping;
    joint->setSettings(js);
    m.joint = joint;
}

// ---------------------------------------------------------------- state and mode

void Puppet::setState(PuppetState state) {
    if (state_ == state) return;
    state_ = state;
    // A dead body is simulated: a kinematic corpse would hang in the air.
    if (state_ == PuppetState::Dead && mode_ == PuppetMode::Kinematic) mode_ = PuppetMode::Active;
    applyMode();
}

void Puppet::setMode(PuppetMode mode) {
    if (state_ == PuppetState::Dead && mode == PuppetMode::Kinematic) mode = PuppetMode::Active;
    if (mode_ == mode) return;
    // Coming back to follow the animation, the bodies jump to it rather than sweep there.
    if (mode == PuppetMode::Kinematic || mode_ == PuppetMode::Disabled) teleportPending_ = true;
    mode_ = mode;
    applyMode();
}

void Puppet::applyMode() {
    if (!built_) return;
    restTime_ = 0;
    const bool enabled = mode_ != PuppetMode::Disabled;
    for (Muscle& m : muscles_) {
        SceneObject* o = m.object.get();
        if (!o) continue;
        if (o->activeSelf() != enabled) o->setActive(enabled);
        if (!enabled) continue;
        RigidBody* rb = m.rigidBody();
        if (!rb) continue;
        rb->setKinematic(mode_ == PuppetMode::Kinematic);
        rb->setUseGravity(mode_ == PuppetMode::Active);
    }
}

void Puppet::setJointProjection(JointProjection projection) {
    // Joints are about to be pulled on (a body picked up by its hands).
    wakeUp();
    for (Muscle& m : muscles_) {
        m.projection = projection;
        ConfigurableJoint* j = m.joint.get();
        if (!j) continue;
        // Projected joints snap back from any stretch or limit breach.
        j->setProjectionMode(projection == JointProjection::None ? JointProjectionMode::None
                                                                  : JointProjectionMode::PositionAndRotation);
        j->setProjectionDistance(0);
        j->setProjectionAngle(0);
    }
}

Muscle* Puppet::muscle(std::string_view boneName) {
    for (Muscle& m : muscles_) {
        if (humanBoneName(m.bone) == boneName) return &m;
    }
    return nullptr;
}

RigidBody* Puppet::muscleBody(std::string_view boneName) {
    Muscle* m = muscle(boneName);
    return m ? m->rigidBody() : nullptr;
}

void Puppet::wakeUp() {
    restTime_ = 0;
    for (Muscle& m : muscles_) {
        if (RigidBody* rb = m.rigidBody()) rb->wakeUp();
    }
}

void Puppet::addVelocity(const Vec3& velocity) {
    wakeUp();
    for (Muscle& m : muscles_) {
        if (RigidBody* rb = m.rigidBody()) rb->setVelocity(rb->velocity() + velocity);
    }
}

void Puppet::scaleVelocities(float factor) {
    wakeUp();
    for (Muscle& m : muscles_) {
        if (RigidBody* rb = m.rigidBody()) {
            rb->setVelocity(rb->velocity() * factor);
            rb->setAngularVelocity(rb->angularVelocity() * factor);
        }
    }
}

float Puppet::maxJointSeparation() const {
    float most = 0;
    for (const Muscle& m : muscles_) {
        if (m.parent < 0 || !m.object || !muscles_[m.parent].object) continue;
        const Transform& p = muscles_[m.parent].object->transform();
        const Vec3 anchor = p.position() + p.rotation() * m.anchorInParent;
        most = std::max(most, glm::length(anchor - m.object->transform().position()));
    }
    return most;
}

// ---------------------------------------------------------------- animation phase

void Puppet::fixPose() {
    if (mapped_) fixer_.restore();
    mapped_ = false;
}

void Puppet::drivePose(float) {
    if (!built_ || mode_ == PuppetMode::Disabled) return;
    if (state_ == PuppetState::Dead) {
        mapBonesToBodies();
    } else {
        readTargets();
    }
}

void Puppet::readTargets() {
    for (Muscle& m : muscles_) {
        if (SceneObject* bone = m.target.get()) {
            m.targetPosition = bone->transform().position();
            m.targetRotation = bone->transform().rotation();
        }
    }
}

void Puppet::mapBonesToBodies() {
    // Parents first: placing a bone moves its children, which are placed after it.
    for (Muscle& m : muscles_) {
        SceneObject* bone = m.target.get();
        SceneObject* o = m.object.get();
        if (!bone || !o) continue;
        bone->transform().setPositionAndRotation(o->transform().position(), o->transform().rotation());
    }
    mapped_ = true;
}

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
        if (SceneObject* o = m.object.get()) o->transform().setPositionAndRotation(m.targetPosition, m.targetRotation);
        if (RigidBody* rb = m.rigidBody(); rb && mode_ == PuppetMode::Active) {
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
    const Vec3 axis = glm::length(Vec3(turn.x, turn.y, turn.z)) > 1e-6f ? glm::normalize(Vec3(turn.x, turn.y, turn.z)) : kUp;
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
        for (Muscle& m : muscles_) {
            if (RigidBody* rb = m.rigidBody()) {
                rb->movePosition(m.targetPosition);
                rb->moveRotation(m.targetRotation);
            }
        }
        return;
    }
    // Simulated: internal collisions are off for the Bullet bodies as they are now.
    runtime().system<PhysicsWorld>().flush();
    ignoreInternalCollisions();
    // A chain of fifteen bodies needs more solver passes than loose props; Bullet takes a
    // count per constraint (joints are made anew when a body comes back, so set it each step).
    for (Muscle& m : muscles_) {
        if (ConfigurableJoint* j = m.joint.get(); j && j->constraint()) {
            j->constraint()->setOverrideNumSolverIterations(settings.solverIterations);
        }
    }
    if (state_ == PuppetState::Alive) {
        for (Muscle& m : muscles_) pin(m, dt);
    }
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
        if (RigidBody* rb = m.rigidBody()) energy += 0.5f * rb->mass() * glm::dot(rb->velocity(), rb->velocity());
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
        if (length > settings.jointCap) m.passPosition += gap * ((length - settings.jointCap) / length);
    }
    for (Muscle& m : muscles_) {
        if (m.passMoves) m.object->transform().setPosition(m.passPosition);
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
