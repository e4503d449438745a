#pragma once
#include <vector>

#include "engine/core/runtime.h"
#include "engine/jobs/transform_access_array.h"

namespace engine {

// Order of the pose work within the animation phase: animators pose the skeleton, then
// interactions aim effectors, the IK solvers bend the limbs, and puppets either copy the
// final pose to their bodies or, when limp, write the bodies back onto the bones.
enum class PoseStage { Animator, Interaction, FullBodyIk, LookAtIk, Puppet, Count };

// A component that takes part in posing. fixPose runs for every driver before any animator:
// a solver puts back the bones it bent last frame, so its work never accumulates and a
// bone no clip animates still returns to rest once the solver lets go.
//
// A driver's work comes in two parts: fixPose and drivePose run in the frame's order
// (calling out, reading other objects), restorePose and writePose do the rest. Work on one
// character's own bones may run beside other characters' on the frame's workers: a driver
// says so by returning, from poseRoot, a transform below which lies everything its
// restorePose and writePose read or write; they then run later in the phase, each
// character's in the order the frame came to them. When it returns null, they run right
// after fixPose and drivePose, and everything before it in the phase has been written by
// then. A driver that must read bones in the frame's order at another time calls
// AnimationSystem::finishWrites first.
class PoseDriver {
  public:
    virtual ~PoseDriver() = default;
    virtual PoseStage poseStage() const = 0;
    // Whether fixPose or restorePose has anything to do (a solver's, a puppet's).
    virtual bool fixesPose() const { return true; }
    virtual void fixPose() {}
    virtual void drivePose(float deltaTime) = 0;

    virtual Transform* poseRoot() { return nullptr; }
    virtual void restorePose() {}
    // Whether writePose has anything to do this frame, asked after drivePose.
    virtual bool writesPose() const { return true; }
    virtual void writePose() {}
};

class AnimationSystem : public System {
  public:
    explicit AnimationSystem(Runtime& rt);

    // Components register once (on create); they are skipped while not live and dropped
    // once destroyed.
    void add(Component& component, PoseDriver& driver);
    // Runs the whole animation phase now (the frame runs it slot by slot).
    void run();
    // Finishes the pose work left to run side by side, before something that may read those
    // bones runs in the frame's order (a state behaviour hearing of a state, a binding).
    void finishWrites();

  private:
    struct Entry {
        Handle<Component> component;
        PoseDriver* driver;
    };
    enum class Work { Restore, Write };
    struct Deferred {
        Entry entry;
        Work work;
    };

    void fixPoses();
    void drive(PoseStage stage);
    void defer(const Entry& entry, Work work, Transform& root);
    void runDeferred();

    // From this many items the work handed on runs character by character.
    static constexpr std::size_t kGroupFrom = 32;

    Runtime& rt_;
    std::vector<Entry> stages_[static_cast<int>(PoseStage::Count)];
    // The work handed on to run side by side, and its split by subtree (plan.transforms
    // holds each item's pose root).
    std::vector<Deferred> deferred_;
    TransformJobPlan plan_;
};

}  // namespace engine
