/*
 * Turns a list of muscle settings into a chain of jointed bodies laid over the animated rig. build
 * finds the character and runs buildMuscle for each entry, which puts a child object on the bone
 * with a collider and a body, and configureJoint then ties it to its parent. A parent is looked up
 * among the muscles already made, so it must stand before its children in the settings. Targets
 * are read and the mode is applied last, once the whole set exists.
 */
#include <algorithm>
#include <cmath>

#include "engine/anim/puppet/puppet.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"

// Building a puppet's muscles, bodies and joints from its settings and the rig.
namespace engine {

namespace {

// The direction the joint twists about: towards the end bone, or on along the parent.
Vec3 aimOf(const MuscleSettings& s, Transform& root, Transform& bone) {
    // HumanBone::Count stands for no end bone. The hands in PuppetSettings::humanoid() use it and
    // so twist about the line from their parent bone. The length checks keep normalize from
    // dividing by zero when two bones coincide.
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
    // The diameter is a capsule's smallest extent because buildMuscle never makes its height less.
    // A radius of 0.05 gives 0.1, from which ignoreInternalCollisions takes a sweep threshold of
    // 0.05 and a sweep radius of 0.04.
    if (s.shape == MuscleShape::Capsule) return 2 * s.radius;
    return std::min({s.boxSize.x, s.boxSize.y, s.boxSize.z});
}

}  // namespace

// ---------------------------------------------------------------- building

bool Puppet::build() {
    Transform* root = findTargetRoot();
    if (!root) {
        Log::error("Puppet on \"" + object().name() +
                   "\": no animated character with a rig to follow");
        // Leaving before anything is cleared keeps the muscles of an earlier build.
        return false;
    }
    muscles_.clear();
    fixer_.clear();
    targetSlots_.clear();
    // Nothing read so far belongs to the new muscles.
    followed_.clear();
    withBody_.clear();
    settledAt_.clear();
    targetsAt_ = 0;
    muscles_.reserve(settings.muscles.size());
    for (const MuscleSettings& s : settings.muscles) buildMuscle(s, *root);
    built_ = true;
    // The first step then sets the bodies on their targets instead of driving them there.
    teleportPending_ = true;
    readTargets(0);
    applyMode();
    return true;
}

void Puppet::buildMuscle(const MuscleSettings& s, Transform& root) {
    Transform* bone = findHumanBone(root, s.bone);
    if (!bone) {
        Log::error("Puppet on \"" + object().name() + "\": the rig has no bone \"" +
                   std::string(humanBoneName(s.bone)) + "\"");
        // The build goes on without this muscle. Entries that name it as their parent then fail
        // the lookup below, so the rest of that limb is left out too.
        return;
    }
    int parent = -1;
    if (s.parent != HumanBone::Count) {
        for (size_t i = 0; i < muscles_.size(); ++i) {
            if (muscles_[i].bone == s.parent) parent = static_cast<int>(i);
        }
        if (parent < 0) {
            Log::error("Puppet on \"" + object().name() + "\": muscle \"" +
                       std::string(humanBoneName(s.bone)) + "\" has no parent muscle \"" +
                       std::string(humanBoneName(s.parent)) + "\"");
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
        Vec3 local = end ? glm::inverse(bone->rotation()) * (end->position() - bone->position())
                         : Vec3(0, -0.2f, 0);
        // The capsule lies along one local axis, so the axis with the largest part of the offset
        // is taken. An offset of (0.02, -0.27, 0.03) gives axis 1, a height of about 0.272 and a
        // centre halfway along the offset.
        int axis = 0;
        for (int i = 1; i < 3; ++i) {
            if (std::abs(local[i]) > std::abs(local[axis])) axis = i;
        }
        float height = std::max(glm::length(local), 2 * s.radius);
        o->addComponent<CapsuleCollider>(s.radius, height, axis, local * 0.5f)
            ->setFriction(settings.friction);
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
    // Reached only when the muscle was stored, so targetSlots_ and muscles_ share their indices.
    targetSlots_.push_back(fixer_.add(bone));
    if (parent >= 0) configureJoint(muscles_.back(), s);
}

void Puppet::configureJoint(Muscle& m, const MuscleSettings& s) {
    Transform& child = m.object->transform();
    Transform& parent = muscles_[m.parent].object->transform();
    Transform* root = findTargetRoot();
    // Joint axes: x the character's right (the bend of knees and elbows), y along the bone
    // (the twist), both taken at build and given in the muscle's own space.
    const Vec3 y = aimOf(s, *root, m.target->transform());
    // Removing the part along y leaves x square to it: right (1, 0, 0) and y (0.6, -0.8, 0) give
    // (0.64, 0.48, 0), normalized to (0.8, 0.6, 0). An arm stretched straight out sideways leaves
    // nothing, hence the cross product below.
    Vec3 x = root->right() - y * glm::dot(root->right(), y);
    if (glm::length(x) < 1e-3f) x = glm::cross(y, root->forward());
    x = glm::normalize(x);
    // keepJointsTogether turns this back into world space to measure how far the socket has
    // opened.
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
    // Only the x bend keeps separate ends; y and z are symmetric, so -20 and 30 would both become
    // 30.
    js.angularYLimit.limit = std::max(std::abs(s.lowerLimit.y), std::abs(s.upperLimit.y));
    js.angularZLimit.limit = std::max(std::abs(s.lowerLimit.z), std::abs(s.upperLimit.z));
    // Damping without a spring: a limp body settles instead of flopping on.
    js.angularXDrive.positionDamper = settings.jointDamping;
    js.angularYZDrive.positionDamper = settings.jointDamping;
    joint->setSettings(js);
    m.joint = joint;
}

}  // namespace engine
