#pragma once
#include <vector>

#include "engine/anim/animation_system.h"
#include "engine/anim/ik/bone_fixer.h"
#include "engine/core/component.h"

namespace engine {

// What the look-at solver aims at and how hard.
struct LookAtSolver {
    Handle<SceneObject> target;  // followed when set
    Vec3 IKPosition{0, 0, 0};    // the point looked at when there is no target
    float IKPositionWeight = 1;  // 0: the animated pose, 1: fully turned
    float bodyWeight = 0.5f;     // share of the turn the upper spine takes
    float headWeight = 1;        // how much of the rest the head takes
    // Keeps the look inside a cone about the character's forward: 0 turns freely, 0.5
    // allows 90 degrees either way, 1 allows none.
    float clampWeight = 0.5f;

    void setTarget(Transform* t) { target = t ? &t->object() : nullptr; }
    Vec3 goal() const { return target ? target->transform().position() : IKPosition; }
};

// Turns the upper spine and the head of the humanoid rig below this object towards a
// point, after the animator and full-body IK.
class LookAtIk : public Component, public PoseDriver {
  public:
    LookAtSolver solver;

    void rebind() { bound_ = false; }
    void onCreate() override;
    void onDisable() override;

    PoseStage poseStage() const override { return PoseStage::LookAtIk; }
    // This object, while the solver looks at a point or at something below it.
    Transform* poseRoot() override;
    // Until bound, and while bones it turned are to be put back.
    bool fixesPose() const override { return !bound_ || fixer_.anyChanged(); }
    void fixPose() override;
    void restorePose() override;
    void drivePose(float dt) override;
    void writePose() override;

  private:
    void bind();

    bool bound_ = false;
    // The upper spine bones and the head, by their slot in the fixer.
    std::vector<int> spine_;
    int head_ = -1;
    Vec3 headForwardLocal_{0, 0, 1};  // the head's facing, in its own space
    BoneFixer fixer_;
};

}  // namespace engine
