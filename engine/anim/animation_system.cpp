#include "engine/anim/animation_system.h"

#include <iterator>

namespace engine {

AnimationSystem::AnimationSystem(Runtime& rt) : rt_(rt) {
    rt.addSlotHandler(Slot::PoseFix, "AnimationSystem", [this] { fixPoses(); });
    constexpr Slot kStageSlots[] = {Slot::PoseAnimators, Slot::PoseInteractions,
                                    Slot::PoseFullBodyIk, Slot::PoseLookAtIk, Slot::PosePuppets};
    static_assert(std::size(kStageSlots) == static_cast<size_t>(PoseStage::Count));
    for (size_t i = 0; i < std::size(kStageSlots); ++i) {
        rt.addSlotHandler(kStageSlots[i], "AnimationSystem",
                          [this, i] { drive(static_cast<PoseStage>(i)); });
    }
}

void AnimationSystem::add(Component& component, PoseDriver& driver) {
    stages_[static_cast<int>(driver.poseStage())].push_back(
        {Handle<Component>(&component), &driver});
}

void AnimationSystem::run() {
    fixPoses();
    for (int i = 0; i < static_cast<int>(PoseStage::Count); ++i) drive(static_cast<PoseStage>(i));
}

void AnimationSystem::fixPoses() {
    for (auto& stage : stages_) {
        std::erase_if(stage, [](const Entry& e) { return !e.component; });
    }
    for (auto& stage : stages_) {
        for (auto& e : stage) {
            if (e.component->isActiveAndEnabled()) e.driver->fixPose();
        }
    }
}

void AnimationSystem::drive(PoseStage poseStage) {
    const float dt = rt_.time().deltaTime;
    auto& stage = stages_[static_cast<int>(poseStage)];
    // Indexes, not iterators: a driver's callbacks may register new components.
    for (size_t i = 0; i < stage.size(); ++i) {
        Component* c = stage[i].component.get();
        if (c && c->isActiveAndEnabled()) stage[i].driver->drivePose(dt);
    }
}

}  // namespace engine
