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
// Work on one character's own bones may run beside other characters' on the frame's
// workers. A driver says so by returning, from poseRoot, a transform below which lies
// everything that work reads or writes; it then does in drivePose only what has to run in
// the frame's order (calling out, reading other objects), and the rest in writePose, after
// the drivers before it in its stage. Its restorePose (the work of fixPose) is run the same
// way. A driver that returns null does all of it in fixPose and drivePose, and the drivers
// before it in its stage have finished writing by then.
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
    // Finishes the pose writes left to run beside each other, before something that may
    // read those bones runs in the frame's order (a state behaviour hearing of a state).
    void finishWrites();

  private:
    struct Entry {
        Handle<Component> component;
        PoseDriver* driver;
    };
    enum class Work { Restore, Write };

    void fixPoses();
    void drive(PoseStage stage);
    void startDeferring(Work work);
    void defer(const Entry& entry, Transform& root);
    void runDeferred(Work work);

    Runtime& rt_;
    std::vector<Entry> stages_[static_cast<int>(PoseStage::Count)];
    // The work handed on to run side by side, and its split by subtree (plan.transforms
    // holds each entry's pose root).
    std::vector<Entry> deferred_;
    TransformJobPlan plan_;
    Work deferredWork_ = Work::Write;
};

}  // namespace engine
