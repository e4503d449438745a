#include "engine/anim/puppet/puppet.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/anim/puppet/puppet_system.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

namespace {

Quat frameFromAxes(const Vec3& x, const Vec3& y) {
    const Vec3 z = glm::cross(x, y);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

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

void Puppet::onDisable() {
    if (mapped_) fixer_.restore();
    mapped_ = false;
}

void Puppet::onDestroy() { removeJoints(); }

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
    // Joint frame: y along the bone, x the character's right, both taken at build.
    const Vec3 y = aimOf(s, *root, m.target->transform());
    Vec3 x = root->right() - y * glm::dot(root->right(), y);
    if (glm::length(x) < 1e-3f) x = glm::cross(y, root->forward());
    x = glm::normalize(x);
    const Quat frame = frameFromAxes(x, y);
    const Vec3 anchor = glm::inverse(parent.rotation()) * (child.position() - parent.position());
    m.joint.configure(anchor, glm::inverse(parent.rotation()) * frame, glm::inverse(child.rotation()) * frame, s,
                      settings.jointDamping);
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
    for (Muscle& m : muscles_) m.projection = projection;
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

void Puppet::addVelocity(const Vec3& velocity) {
    for (Muscle& m : muscles_) {
        if (RigidBody* rb = m.rigidBody()) rb->setVelocity(rb->velocity() + velocity);
    }
}

void Puppet::scaleVelocities(float factor) {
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
        const Vec3 anchor = p.position() + p.rotation() * m.joint.anchorInParent();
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
    // The limbs overlap at the joints; they never collide with each other.
    std::vector<const void*> bodies;
    for (Muscle& m : muscles_) {
        RigidBody* rb = m.rigidBody();
        bodies.push_back(rb ? rb->bulletBody() : nullptr);
    }
    if (bodies == ignoredFor_) return;
    ignoredFor_ = bodies;
    // Thin limbs falling fast would sink a hand's depth into the ground between two steps:
    // sweep them (the joint pass mends what the sweep's clamping does to the sockets).
    for (Muscle& m : muscles_) {
        RigidBody* rb = m.rigidBody();
        if (!rb || !rb->bulletBody()) continue;
        rb->bulletBody()->setCcdMotionThreshold(m.thickness * 0.5f);
        rb->bulletBody()->setCcdSweptSphereRadius(m.thickness * 0.4f);
    }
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
    // Simulated: the bodies must exist in Bullet before joints can hold them.
    PhysicsWorld& world = runtime().system<PhysicsWorld>();
    world.flush();
    ignoreInternalCollisions();
    if (state_ == PuppetState::Alive) {
        for (Muscle& m : muscles_) pin(m, dt);
    }
    for (Muscle& m : muscles_) {
        if (m.parent < 0) continue;
        RigidBody* parent = muscles_[m.parent].rigidBody();
        RigidBody* child = m.rigidBody();
        if (parent && child) m.joint.addTo(world.dynamicsWorld(), *parent, *child);
    }
}

void Puppet::removeJoints() {
    PhysicsWorld* world = runtime().findSystem<PhysicsWorld>();
    if (!world) return;
    for (Muscle& m : muscles_) m.joint.removeFrom(world->dynamicsWorld());
}

void Puppet::afterStep() {
    bool any = false;
    for (const Muscle& m : muscles_) any |= m.joint.inWorld();
    if (!any) return;
    removeJoints();
    keepJointsTogether();
}

void Puppet::keepJointsTogether() {
    for (int pass = 0; pass < settings.jointPasses; ++pass) {
        for (Muscle& m : muscles_) {
            if (m.parent < 0) continue;
            Muscle& pm = muscles_[m.parent];
            RigidBody* rp = pm.rigidBody();
            RigidBody* rc = m.rigidBody();
            if (!rp || !rc) continue;
            Transform& p = pm.object->transform();
            Transform& c = m.object->transform();
            Vec3 gap = p.position() + p.rotation() * m.joint.anchorInParent() - c.position();
            // Bullet closes small gaps itself, through the contacts; the pass only takes out
            // what goes beyond the slack, so it seldom presses a limb into the ground.
            const float slack = m.projection == JointProjection::None ? settings.jointSlack : 0.0f;
            const float length = glm::length(gap);
            // Turning a child inside its limits moves its own children's sockets, which
            // come after it in this walk.
            if (m.projection == JointProjection::PositionAndRotation) project(m);
            if (length <= slack || length < 1e-5f) continue;
            gap *= (length - slack) / length;
            // Split by inverse mass, which keeps the pair's centre of mass in place; a
            // projected joint moves only the child.
            float wc = 1;
            if (m.projection == JointProjection::None) {
                const float ip = 1 / rp->mass(), ic = 1 / rc->mass();
                wc = ic / (ip + ic);
                p.setPosition(p.position() - gap * (1 - wc));
            }
            c.setPosition(c.position() + gap * wc);
        }
    }
}

void Puppet::project(Muscle& m) {
    // Turn the child back inside the widest of its limits.
    Transform& p = muscles_[m.parent].object->transform();
    Transform& c = m.object->transform();
    const Quat parentFrame = p.rotation() * m.joint.frameInParent();
    Quat rel = glm::inverse(parentFrame) * c.rotation() * m.joint.frameInChild();
    if (rel.w < 0) rel = -rel;
    const float angle = 2 * std::acos(std::clamp(rel.w, -1.0f, 1.0f));
    const Vec3 lo = glm::abs(m.joint.lowerLimit()), hi = glm::abs(m.joint.upperLimit());
    const float limit = std::max({lo.x, lo.y, lo.z, hi.x, hi.y, hi.z});
    if (angle <= limit || angle < 1e-6f) return;
    rel = glm::slerp(identityQuat(), rel, limit / angle);
    c.setRotation(parentFrame * rel * glm::inverse(m.joint.frameInChild()));
}

}  // namespace engine
