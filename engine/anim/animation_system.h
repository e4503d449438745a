#pragma once
#include <vector>

#include "engine/core/runtime.h"

namespace engine {

// Order of the pose work within the animation phase: animators pose the skeleton, then
// interactions aim effectors, the IK solvers bend the limbs, and puppets either copy the
// final pose to their bodies or, when limp, write the bodies back onto the bones.
enum class PoseStage { Animator, Interaction, FullBodyIk, LookAtIk, Puppet, Count };

// A component that takes part in posing. fixPose runs for every driver before any animator:
// a solver puts back the bones it bent last frame, so its work never accumulates and a
// bone no clip animates still returns to rest once the solver lets go.
class PoseDriver {
  public:
    virtual ~PoseDriver() = default;
    virtual PoseStage poseStage() const = 0;
    virtual void fixPose() {}
    virtual void drivePose(float deltaTime) = 0;
};

class AnimationSystem : public System {
  public:
    explicit AnimationSystem(Runtime& rt);

    // Components register once (on create); they are skipped while not live and dropped
    // once destroyed.
    void add(Component& component, PoseDriver& driver);
    // Runs the whole animation phase now (the frame runs it slot by slot).
    void run();

  private:
    void fixPoses();
    void drive(PoseStage stage);

    struct Entry {
        Handle<Component> component;
        PoseDriver* driver;
    };
    Runtime& rt_;
    std::vector<Entry> stages_[static_cast<int>(PoseStage::Count)];
};

}  // namespace engine
