/*
 * Supplies the default humanoid body as plain data: fifteen muscles, listed from the hips
 * outwards. Two helpers fill in one entry each, and Puppet::build later walks the list in order,
 * so every parent has to come before the muscles hanging from it.
 */
#include "engine/anim/puppet/puppet_settings.h"

namespace engine {

namespace {

// The end bone gives the capsule its length at build, so only the radius is fixed here and the
// limb fits rigs of other proportions.
MuscleSettings capsule(HumanBone bone, HumanBone parent, HumanBone end, float radius, float mass,
                       Vec3 lower, Vec3 upper) {
    MuscleSettings m;
    m.bone = bone;
    m.parent = parent;
    m.shape = MuscleShape::Capsule;
    m.endBone = end;
    m.radius = radius;
    m.mass = mass;
    m.lowerLimit = lower;
    m.upperLimit = upper;
    return m;
}

// The aim bone does not affect the box's size; it only gives the joint its twist direction.
MuscleSettings box(HumanBone bone, HumanBone parent, HumanBone aim, Vec3 size, Vec3 center,
                   float mass, Vec3 lower, Vec3 upper) {
    MuscleSettings m;
    m.bone = bone;
    m.endBone = aim;
    m.parent = parent;
    m.shape = MuscleShape::Box;
    m.boxSize = size;
    m.boxCenter = center;
    m.mass = mass;
    m.lowerLimit = lower;
    m.upperLimit = upper;
    return m;
}

}  // namespace

PuppetSettings PuppetSettings::humanoid() {
    using B = HumanBone;
    // The hips have no parent, so they get no joint and their limits stay empty. Knees bend from 0
    // to 140 and elbows from -140 to 0 because both turn about the character's right, in opposite
    // directions.
    PuppetSettings s;
    // About 72 kg in all; hands and feet a little heavy for their size, which keeps the
    // solver's mass ratios tame.
    s.muscles = {
        box(B::Hips, B::Count, B::Spine, {0.30f, 0.24f, 0.20f}, {0, 0.04f, 0}, 12, {}, {}),
        box(B::Spine1, B::Hips, B::Neck, {0.32f, 0.32f, 0.20f}, {0, 0.14f, 0}, 20, {-25, -20, -20},
            {35, 20, 20}),
        capsule(B::Head, B::Spine1, B::HeadTopEnd, 0.10f, 5, {-40, -60, -30}, {50, 60, 30}),
        capsule(B::LeftArm, B::Spine1, B::LeftForeArm, 0.05f, 2.5f, {-150, -40, -80}, {60, 40, 80}),
        capsule(B::LeftForeArm, B::LeftArm, B::LeftHand, 0.045f, 1.5f, {-140, -40, -10},
                {0, 40, 10}),
        box(B::LeftHand, B::LeftForeArm, B::Count, {0.08f, 0.16f, 0.04f}, {0, -0.08f, 0}, 1.2f,
            {-60, -20, -30}, {60, 20, 30}),
        capsule(B::RightArm, B::Spine1, B::RightForeArm, 0.05f, 2.5f, {-150, -40, -80},
                {60, 40, 80}),
        capsule(B::RightForeArm, B::RightArm, B::RightHand, 0.045f, 1.5f, {-140, -40, -10},
                {0, 40, 10}),
        box(B::RightHand, B::RightForeArm, B::Count, {0.08f, 0.16f, 0.04f}, {0, -0.08f, 0}, 1.2f,
            {-60, -20, -30}, {60, 20, 30}),
        capsule(B::LeftUpLeg, B::Hips, B::LeftLeg, 0.08f, 8, {-100, -20, -40}, {30, 20, 40}),
        capsule(B::LeftLeg, B::LeftUpLeg, B::LeftFoot, 0.06f, 4, {0, -10, -5}, {140, 10, 5}),
        box(B::LeftFoot, B::LeftLeg, B::LeftToeBase, {0.09f, 0.06f, 0.20f}, {0, -0.05f, 0.06f},
            3.0f, {-40, -10, -20}, {40, 10, 20}),
        capsule(B::RightUpLeg, B::Hips, B::RightLeg, 0.08f, 8, {-100, -20, -40}, {30, 20, 40}),
        capsule(B::RightLeg, B::RightUpLeg, B::RightFoot, 0.06f, 4, {0, -10, -5}, {140, 10, 5}),
        box(B::RightFoot, B::RightLeg, B::RightToeBase, {0.09f, 0.06f, 0.20f}, {0, -0.05f, 0.06f},
            3.0f, {-40, -10, -20}, {40, 10, 20}),
    };
    // Returned by value, so each puppet can change its own copy.
    return s;
}

}  // namespace engine
