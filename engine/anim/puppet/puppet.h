#pragma once
#include <string_view>
#include <vector>

#include "engine/anim/animation_system.h"
#include "engine/anim/ik/bone_fixer.h"
#include "engine/anim/puppet/puppet_settings.h"
#include "engine/anim/rig/bone_pose_pass.h"
#include "engine/core/component.h"
#include "engine/physics/joints/configurable_joint.h"
#include "engine/physics/rigid_body.h"

namespace engine {

// One body of the puppet and the animated bone it belongs to.
struct Muscle {
    HumanBone bone = HumanBone::Hips;
    int parent = -1;             // index of the parent muscle, -1 for the root
    Handle<SceneObject> target;  // the animated bone
    Handle<SceneObject> object;  // the muscle's own object, carrying body and collider
    Handle<RigidBody> body;
    JointProjection projection = JointProjection::None;
    // The joint to the parent muscle, and where it sits in the parent muscle's space.
    Handle<ConfigurableJoint> joint;
    Vec3 anchorInParent{0};
    // The smallest extent of the shape.
    float thickness = 0.1f;
    // What the body rests on after the last step (zero when nothing), and how deep it is in
    // it, counting the joint pass's pushes.
    Vec3 groundNormal{0};
    float groundDepth = 0;
    // Scratch of the joint pass: position, and the joint's offset from the parent (the
    // pass moves bodies without turning them).
    Vec3 passPosition{0};
    Vec3 passAnchor{0};
    bool passMoves = false;
    // Pose of the bone as last animated: where a kinematic muscle goes, and what an active
    // one is pinned to. While a living body follows the animation kinematically, only the
    // muscles whose bodies stay in the world get these each frame; the others get them when
    // they are asked for (Puppet::muscles(), muscle(), a change of state or mode).
    Vec3 targetPosition{0};
    Quat targetRotation = identityQuat();
    // How fast the bone moved in the last animated frame: what a limb leaving the animation
    // keeps.
    Vec3 targetVelocity{0};

    RigidBody* rigidBody() const { return body.get(); }
};

// A ragdoll beside an animated humanoid: a rigid body and a joint per main bone, built as
// children of this object, named after the bones. Alive and kinematic, the bodies are out
// of the world and the muscles are placed on the animation only when they join it again
// (the root muscle, and any carrying a trigger of its own, keeps a kinematic body without
// its shape that follows the animation); alive and active, they are pinned to it by pinWeight and
// muscleWeight; dead, they go limp and the visible skeleton follows them, keeping the speed
// the animation gave them; disabled, they leave the world.
class Puppet : public Component, public PoseDriver {
  public:
    // The animated character whose skeleton the muscles follow; the parent's first child
    // with the rig's bones when left empty.
    Handle<SceneObject> targetRoot;
    PuppetSettings settings = PuppetSettings::humanoid();
    float pinWeight = 1;     // alive and active: 1 holds the bodies on the animation
    float muscleWeight = 1;  // alive and active: 1 turns the bodies to the animated rotations

    PuppetState state() const { return state_; }
    void setState(PuppetState state);
    PuppetMode mode() const { return mode_; }
    void setMode(PuppetMode mode);
    void setJointProjection(JointProjection projection);

    // The muscles, their animated targets brought up to date.
    std::vector<Muscle>& muscles() {
        settleTargets();
        return muscles_;
    }
    const std::vector<Muscle>& muscles() const {
        const_cast<Puppet*>(this)->settleTargets();
        return muscles_;
    }
    Muscle* muscle(std::string_view boneName);
    RigidBody* muscleBody(std::string_view boneName);

    // Velocities of every muscle body (these wake a settled body).
    void addVelocity(const Vec3& velocity);
    void scaleVelocities(float factor);
    // Largest distance between the two ends of a joint, for checks and diagnostics.
    float maxJointSeparation() const;

    bool isBuilt() const { return built_; }
    // Creates the muscles from settings, at the bones' current pose. Runs on start.
    bool build();

    void onCreate() override;
    void onStart() override;
    void onEnable() override;
    void onDisable() override;

    PoseStage poseStage() const override { return PoseStage::Puppet; }
    // The puppet's muscles and the skeleton it follows, when both lie below its parent: the
    // character the puppet belongs to.
    Transform* poseRoot() override;
    // While the bones carry the bodies' poses, written last frame.
    bool fixesPose() const override { return mapped_; }
    void restorePose() override;
    void drivePose(float dt) override;
    void writePose() override;

    // Called by the puppet service before and right after each physics step.
    void beforeStep(float dt);
    void afterStep(float dt);
    // Every muscle body is asleep (a corpse that has settled), and waking it again.
    bool asleep() const;
    void wakeUp();

  private:
    bool simulated() const { return mode_ == PuppetMode::Active; }
    // What the joints get from the solver in the body's present state.
    int solverIterationsNow() const;
    Transform* findTargetRoot();
    void buildMuscle(const MuscleSettings& s, Transform& root);
    void configureJoint(Muscle& m, const MuscleSettings& s);
    void applyMode();
    void ignoreInternalCollisions();
    void teleportToTargets();
    void readTargets(float dt);
    void planTargets(uint64_t structureVersion);
    // Works out a muscle's target (by its place in followed_) as of the last read, and every
    // muscle's.
    void settleTarget(size_t followed);
    void settleTargets();
    void setMuscleSolid(Muscle& m, bool solid);
    void mapBonesToBodies();
    void pin(Muscle& m, float dt);
    void keepJointsTogether();
    void gatherGroundContacts();
    void settle(float dt);
    void shiftOffGround(Vec3& move, Vec3& other, Muscle& m) const;

    std::vector<Muscle> muscles_;
    PuppetState state_ = PuppetState::Alive;
    PuppetMode mode_ = PuppetMode::Kinematic;
    bool built_ = false;
    // The muscles' shapes, bodies and joints are in the world (the simulated modes).
    bool solid_ = true;
    // The next step places the bodies instead of moving them.
    bool teleportPending_ = true;
    // The targets were read from the animation's last frame, so the next read gives speeds.
    bool following_ = false;
    // The bones were written from the bodies this frame.
    bool mapped_ = false;
    // The frame time of the animated frame being written.
    float poseDeltaTime_ = 0;
    // How long a dead body has lain still.
    float restTime_ = 0;
    // Asleep, and its joints were given every limit for when something wakes it.
    bool sleepsWithAllLimits_ = false;
    // The Bullet bodies the internal collision ignores were set up for.
    std::vector<const void*> ignoredFor_;
    // The animated bones, each muscle's by its slot (-1 when the rig lacks it), put back
    // after the bodies were written onto them.
    BoneFixer fixer_;
    std::vector<int> targetSlots_;
    // Reading the animated pose: the muscles with a bone (followed_), the pass over their
    // bones, planned for the scenes' structure as it was at targetsAt_, and which of them
    // have a body in the world (composed at every read). Each read captures the bones' local
    // poses; a muscle's target is composed from the last two captures when it is needed.
    std::vector<size_t> followed_;
    std::vector<size_t> withBody_;
    BonePosePass targetPass_, nextPass_;
    std::vector<size_t> planFollowed_;  // scratch of planTargets, kept for its capacity
    std::vector<Transform*> planBones_;
    uint64_t targetsAt_ = 0;
    BonePosePass::Capture lastRead_, readBefore_;
    uint64_t reads_ = 0;
    std::vector<uint64_t> settledAt_;  // the read each followed muscle's target is of
    float readDeltaTime_ = 0;          // the last read's frame time
    bool readFollowing_ = false;       // the last read came right after an animated frame
};

}  // namespace engine
