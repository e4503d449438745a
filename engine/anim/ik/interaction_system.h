#pragma once
#include <array>

#include "engine/anim/animation_system.h"
#include "engine/anim/ik/full_body_ik.h"
#include "engine/anim/ik/interaction_object.h"
#include "engine/core/component.h"

namespace engine {

// Runs interactions of a character's full-body IK effectors with interaction objects: the
// effector is aimed at the object's target for it and its weights follow the object's
// timing. When an interaction ends the effector gets back the goal and weights it had.
class InteractionSystem : public Component, public PoseDriver {
  public:
    // The IK driven; found on this object when left empty.
    Handle<FullBodyIk> ik;

    // False when the object is missing or has no target for the effector, or when the
    // effector is busy and interrupt is not set.
    bool startInteraction(FullBodyEffector effector, InteractionObject* object, bool interrupt);
    // Ends at once; false when the effector was not interacting.
    bool stopInteraction(FullBodyEffector effector);
    void stopAll();
    bool pauseInteraction(FullBodyEffector effector);
    bool resumeInteraction(FullBodyEffector effector);
    void pauseAll();
    void resumeAll();

    bool isInInteraction(FullBodyEffector effector) const;
    bool isPaused(FullBodyEffector effector) const;
    InteractionObject* interactionObject(FullBodyEffector effector) const;
    // The weight the effector has from its interaction now, 0..1.
    float interactionWeight(FullBodyEffector effector) const;

    void onCreate() override;
    PoseStage poseStage() const override { return PoseStage::Interaction; }
    // Aiming reads and writes effectors, never bones: the pose work of others need not be
    // finished for it, and it leaves none of its own.
    Transform* poseRoot() override { return &transform(); }
    bool fixesPose() const override { return false; }
    bool writesPose() const override { return false; }
    void drivePose(float dt) override;

  private:
    struct Slot {
        bool active = false;
        bool paused = false;
        Handle<InteractionObject> object;
        Handle<InteractionTarget> target;
        float time = 0;
        float weight = 0;
        IkEffector saved;  // the effector as it was before the interaction
    };
    Slot& slot(FullBodyEffector e) { return slots_[static_cast<int>(e)]; }
    const Slot& slot(FullBodyEffector e) const { return slots_[static_cast<int>(e)]; }
    FullBodyIk* findIk();
    void end(FullBodyEffector e);
    static float weightAt(const InteractionObject& o, float time, bool& finished);

    std::array<Slot, kFullBodyEffectorCount> slots_{};
};

}  // namespace engine
