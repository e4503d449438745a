#include "engine/anim/puppet/puppet.h"

#include <algorithm>

#include "engine/anim/puppet/puppet_system.h"
#include "engine/anim/rig/world_pose.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"

namespace engine {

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
    if (built_ && state_ == PuppetState::Alive) {
        teleportPending_ = true;
        readTargets(0);
    }
}

void Puppet::onDisable() {
    if (mapped_) fixer_.restore(runtime().structureVersion());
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
    if (mode == PuppetMode::Kinematic || mode_ == PuppetMode::Disabled) {
        teleportPending_ = true;
        // Where the animation is now, not where it was when the bodies left it (bones that
        // still lie where a corpse fell are read at the next animated frame).
        if (built_ && !mapped_) readTargets(0);
    }
    mode_ = mode;
    applyMode();
}

void Puppet::applyMode() {
    if (!built_) return;
    // Limbs leaving the animation start from where it had them.
    settleTargets();
    restTime_ = 0;
    const bool enabled = mode_ != PuppetMode::Disabled;
    const bool wasSolid = solid_;
    solid_ = mode_ == PuppetMode::Active;
    const bool joining = solid_ && !wasSolid && !teleportPending_;
    for (Muscle& m : muscles_) {
        SceneObject* o = m.object.get();
        if (!o) continue;
        if (o->activeSelf() != enabled) o->setActive(enabled);
        if (!enabled) continue;
        RigidBody* rb = m.rigidBody();
        if (!rb) continue;
        rb->setKinematic(mode_ == PuppetMode::Kinematic);
        rb->setUseGravity(mode_ == PuppetMode::Active);
        // Leaving the animation for the simulation, a limb starts where its bone was last
        // animated and carries on as it was moving: a running body falls forwards, on the
        // step it dies.
        if (joining) o->transform().setPositionAndRotation(m.targetPosition, m.targetRotation);
        setMuscleSolid(m, solid_);
        if (joining) rb->setVelocity(m.targetVelocity);
    }
}

void Puppet::setMuscleSolid(Muscle& m, bool solid) {
    // Following the animation, a limb only has to be where its bone is: its body, shape and
    // joint leave the world, so a crowd's limbs cost nothing in Bullet. The root muscle, and
    // any other carrying a trigger of its own, keeps a kinematic body without its shape: what
    // a trigger on it (a catcher's hip trigger, added before or after the build) rides on.
    SceneObject* o = m.object.get();
    RigidBody* rb = m.rigidBody();
    if (!o || !rb) return;
    bool carriesTrigger = false;
    for (Collider* c : o->getComponents<Collider>()) {
        if (c->isTrigger()) {
            carriesTrigger = carriesTrigger || c->enabled();
        } else if (c->enabled() != solid) {
            c->setEnabled(solid);
        }
    }
    if (ConfigurableJoint* j = m.joint.get(); j && j->enabled() != solid) j->setEnabled(solid);
    const bool keepBody = solid || carriesTrigger || m.parent < 0;
    if (rb->enabled() != keepBody) rb->setEnabled(keepBody);
}

void Puppet::setJointProjection(JointProjection projection) {
    // Joints are about to be pulled on (a body picked up by its hands).
    wakeUp();
    for (Muscle& m : muscles_) {
        m.projection = projection;
        ConfigurableJoint* j = m.joint.get();
        if (!j) continue;
        // Projected joints snap back from any stretch or limit breach.
        j->setProjectionMode(projection == JointProjection::None
                                 ? JointProjectionMode::None
                                 : JointProjectionMode::PositionAndRotation);
        j->setProjectionDistance(0);
        j->setProjectionAngle(0);
    }
}

Muscle* Puppet::muscle(std::string_view boneName) {
    settleTargets();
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

Transform* Puppet::poseRoot() {
    Transform* character = transform().parent();
    const SceneObject* target = targetRoot.get();
    if (!character || (target && !target->transform().isChildOf(character))) return nullptr;
    return character;
}

void Puppet::restorePose() {
    if (mapped_) fixer_.restore(runtime().structureVersion());
    mapped_ = false;
}

void Puppet::drivePose(float dt) {
    poseDeltaTime_ = dt;
}

void Puppet::writePose() {
    if (!built_ || mode_ == PuppetMode::Disabled) return;
    if (state_ == PuppetState::Dead) {
        mapBonesToBodies();
    } else {
        readTargets(poseDeltaTime_);
    }
}

void Puppet::readTargets(float dt) {
    const uint64_t structure = runtime().structureVersion();
    if (targetsAt_ != structure) planTargets(structure);
    std::swap(lastRead_, readBefore_);
    targetPass_.capture(lastRead_);
    ++reads_;
    readDeltaTime_ = dt;
    readFollowing_ = following_;
    following_ = dt > 0;
    // Following the animation kinematically, only bodies in the world need their target at
    // every step; otherwise every muscle is pinned, placed or simulated from it.
    if (state_ == PuppetState::Alive && mode_ == PuppetMode::Kinematic && !teleportPending_) {
        for (size_t k : withBody_) settleTarget(k);
    } else {
        settleTargets();
    }
}

void Puppet::planTargets(uint64_t structure) {
    targetsAt_ = structure;
    fixer_.resolve(structure);
    std::vector<size_t>& followed = planFollowed_;
    std::vector<Transform*>& bones = planBones_;
    followed.clear();
    bones.clear();
    withBody_.clear();
    for (size_t i = 0; i < muscles_.size(); ++i) {
        Transform* bone = fixer_.bone(targetSlots_[i]);
        if (!bone) continue;
        // Whether a body is in the world changes only with the structure.
        if (RigidBody* rb = muscles_[i].rigidBody(); rb && rb->enabled())
            withBody_.push_back(followed.size());
        followed.push_back(i);
        bones.push_back(bone);
    }
    nextPass_.build(bones);
    // Most changes of the structure are elsewhere: what was read so far still fits.
    if (followed == followed_ && nextPass_.samePlan(targetPass_)) return;
    // Else it is worked out with the plan it was read by.
    settleTargets();
    std::swap(followed_, followed);
    std::swap(targetPass_, nextPass_);
    settledAt_.assign(followed_.size(), reads_);
}

void Puppet::settleTarget(size_t k) {
    if (settledAt_[k] == reads_) return;
    Muscle& m = muscles_[followed_[k]];
    const WorldPose pose = targetPass_.pose(lastRead_, static_cast<int>(k));
    // Only from one animated frame to the next: a jump (the build, a teleport) is no speed.
    Vec3 velocity(0);
    if (readFollowing_ && readDeltaTime_ > 0) {
        const Vec3 before = settledAt_[k] + 1 == reads_
                                ? m.targetPosition
                                : targetPass_.pose(readBefore_, static_cast<int>(k)).position;
        velocity = (pose.position - before) / readDeltaTime_;
    }
    m.targetVelocity = velocity;
    m.targetPosition = pose.position;
    m.targetRotation = pose.rotation;
    settledAt_[k] = reads_;
}

void Puppet::settleTargets() {
    for (size_t k = 0; k < followed_.size(); ++k) settleTarget(k);
}

void Puppet::mapBonesToBodies() {
    fixer_.resolve(runtime().structureVersion());
    // Parents first: placing a bone moves its children, which are placed after it.
    for (size_t i = 0; i < muscles_.size(); ++i) {
        Transform* bone = fixer_.change(targetSlots_[i]);
        SceneObject* o = muscles_[i].object.get();
        if (!bone || !o) continue;
        bone->setPositionAndRotation(o->transform().position(), o->transform().rotation());
    }
    mapped_ = true;
}

}  // namespace engine
