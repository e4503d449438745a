#pragma once
#include <vector>

#include "engine/anim/rig/humanoid.h"
#include "engine/core/math.h"

namespace engine {

enum class PuppetState { Alive, Dead };
// Active: the bodies are simulated (pinned to the animation while alive, limp when dead).
// Kinematic: the bodies follow the animation and push what they touch. Disabled: the
// bodies leave the world.
enum class PuppetMode { Active, Kinematic, Disabled };
// PositionAndRotation snaps a stretched joint back and keeps the limb inside its limits
// rigidly, at the cost of plausibility; for bodies dragged by their hands.
enum class JointProjection { None, PositionAndRotation };

enum class MuscleShape { Capsule, Box };

// One muscle: the bone it moves, its body and its joint to the parent muscle.
struct MuscleSettings {
    HumanBone bone = HumanBone::Hips;
    HumanBone parent = HumanBone::Count;  // Count: the root muscle, without a joint
    MuscleShape shape = MuscleShape::Capsule;
    // Capsule: from the bone to endBone, with this radius (m). Box: size and centre in the
    // bone's own space (m). endBone also aims the joint's twist axis; without one the bone
    // carries on its parent's direction.
    HumanBone endBone = HumanBone::Count;
    float radius = 0.05f;
    Vec3 boxSize{0.1f, 0.1f, 0.1f};
    Vec3 boxCenter{0, 0, 0};
    float mass = 1;  // kg
    // Joint limits in degrees, in the joint frame: x bends about the character's right axis
    // (positive: the bone turns towards its back for a bone hanging down, towards the front
    // for one pointing up), y twists about the bone, z swings sideways. |y| stays below 90.
    Vec3 lowerLimit{-30, -20, -30};
    Vec3 upperLimit{30, 20, 30};
};

// The plain record a puppet is built from (the record "PuppetSettings" in files); humanoid()
// gives the rig's fifteen muscles.
struct PuppetSettings {
    std::vector<MuscleSettings> muscles;  // parents before children
    // The bodies' velocity loss per second, linear and angular (1/s), as rigid bodies take it.
    float drag = 0.2f;
    float angularDrag = 1.5f;
    float friction = 0.8f;  // coefficient
    // Joint damping while simulated, against the endless flopping of a limp body (N m s/rad).
    float jointDamping = 10.0f;
    // Position passes over the joints after each step: Bullet's velocity solver alone lets
    // a fast impact pull limbs centimetres out of their sockets at a 50 Hz step.
    int jointPasses = 24;
    // Solver iterations for the muscles' joints by what the body is doing (the world's
    // default suits loose props): a limp body falling and tumbling, or dragged with projected
    // joints, needs more than a body pinned to the animation, where the pins do most of the
    // work. Fifteen keep a limp body's sockets within the joint pass's cap and off a thin
    // floor, and a dragged hand in the hand that holds it; beyond that the rows cost more
    // than they change. A settled body sleeps and costs none.
    int solverIterations = 15;
    int pinnedSolverIterations = 10;
    int projectedSolverIterations = 15;
    float jointSlack = 0.01f;  // m a joint may open before the pass pulls it in
    // How deep the pass may press a limb into what it lies on; beyond it the other side of
    // the joint gives way, so the pass never drives a limb through a thin floor (m).
    float groundGive = 0.03f;
    float jointCap = 0.015f;  // m, the widest a socket is ever left open after a step
    // A dead body whose kinetic energy stays under settleEnergy (joules) for settleTime
    // seconds is put to sleep.
    float settleEnergy = 0.2f;
    float settleTime = 0.5f;

    static PuppetSettings humanoid();
};

}  // namespace engine
