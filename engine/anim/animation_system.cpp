#include "engine/anim/animation_system.h"

#include <iterator>

#include "engine/core/transform.h"
#include "engine/jobs/frame_jobs.h"

namespace engine {

namespace {

// World values a job may read above the subtree it owns are worked out beforehand, so that
// no two threads ever keep the same one.
void keepWorldValuesAbove(const Transform& root) {
    if (const Transform* parent = root.parent()) {
        parent->localToWorldMatrix();
        parent->rotation();
        parent->lossyScale();
        parent->composedPose();
    }
}

}  // namespace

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
    // Every stage's restores form one run: a character's solvers put back overlapping bones,
    // and grouped by subtree they still do so in stage order.
    startDeferring(Work::Restore);
    for (auto& stage : stages_) {
        for (auto& e : stage) {
            if (!e.driver->fixesPose() || !e.component->isActiveAndEnabled()) continue;
            Transform* root = e.driver->poseRoot();
            if (!root) finishWrites();
            e.driver->fixPose();
            if (root) defer(e, *root);
        }
    }
    finishWrites();
}

void AnimationSystem::drive(PoseStage poseStage) {
    const float dt = rt_.time().deltaTime;
    auto& stage = stages_[static_cast<int>(poseStage)];
    startDeferring(Work::Write);
    // Indexes, not iterators: a driver's callbacks may register new components.
    for (size_t i = 0; i < stage.size(); ++i) {
        Component* c = stage[i].component.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        PoseDriver* driver = stage[i].driver;
        Transform* root = driver->poseRoot();
        if (!root) finishWrites();
        driver->drivePose(dt);
        if (root && driver->writesPose()) defer(stage[i], *root);
    }
    finishWrites();
}

void AnimationSystem::startDeferring(Work work) {
    // Nothing is left over, unless a driver threw halfway through the last run.
    deferred_.clear();
    plan_.transforms.clear();
    deferredWork_ = work;
}

void AnimationSystem::defer(const Entry& entry, Transform& root) {
    deferred_.push_back(entry);
    plan_.transforms.push_back(&root);
}

void AnimationSystem::finishWrites() {
    if (deferred_.empty()) return;
    runDeferred(deferredWork_);
    deferred_.clear();
    plan_.transforms.clear();
}

void AnimationSystem::runDeferred(Work work) {
    auto runEntry = [this, work](std::size_t index) {
        const Entry& e = deferred_[index];
        // A callback in the frame's order may have destroyed it at once since.
        if (!e.component.get()) return;
        if (work == Work::Restore) {
            e.driver->restorePose();
        } else {
            e.driver->writePose();
        }
    };
    FrameJobs& jobs = rt_.system<FrameJobs>();
    // Few enough to stay on this thread: in order, as the drivers came.
    if (!jobs.spreads(deferred_.size())) {
        for (std::size_t i = 0; i < deferred_.size(); ++i) runEntry(i);
        return;
    }
    plan_.group();
    for (const Transform* root : plan_.transforms) keepWorldValuesAbove(*root);
    auto runGroup = [this, &runEntry](std::size_t group) {
        for (std::size_t k = 0; k < plan_.groupSize(group); ++k) runEntry(plan_.at(group, k));
    };
    jobs.parallelFor(plan_.groupCount(), runGroup, TransformUse::OwnSubtrees);
}

}  // namespace engine
