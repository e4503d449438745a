#include "engine/anim/animation_system.h"

namespace engine {

AnimationSystem::AnimationSystem(Runtime& rt) : rt_(rt) {
    rt.addPhaseHandler(Phase::Animation, [this] { run(); });
}

void AnimationSystem::add(Component& component, PoseDriver& driver) {
    stages_[static_cast<int>(driver.poseStage())].push_back(
        {Handle<Component>(&component), &driver});
}

void AnimationSystem::run() {
    const float dt = rt_.time().deltaTime;
    for (auto& stage : stages_) {
        std::erase_if(stage, [](const Entry& e) { return !e.component; });
    }
    for (auto& stage : stages_) {
        for (auto& e : stage) {
            if (e.component->isActiveAndEnabled()) e.driver->fixPose();
        }
    }
    // Indexes, not iterators: a driver's callbacks may register new components.
    for (auto& stage : stages_) {
        for (size_t i = 0; i < stage.size(); ++i) {
            Component* c = stage[i].component.get();
            if (c && c->isActiveAndEnabled()) stage[i].driver->drivePose(dt);
        }
    }
}

}  // namespace engine
