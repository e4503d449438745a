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
    // Nothing is left over, unless a driver threw halfway through the last frame's run.
    deferred_.clear();
    plan_.transforms.clear();
    for (auto& stage : stages_) {
        for (auto& e : stage) {
            if (!e.driver->fixesPose() || !e.component->isActiveAndEnabled()) continue;
            Transform* root = e.driver->poseRoot();
            if (!root) finishWrites();
            e.driver->fixPose();
            if (root) {
                defer(e, Work::Restore, *root);
            } else {
                e.driver->restorePose();
            }
        }
    }
}

void AnimationSystem::drive(PoseStage poseStage) {
    const float dt = rt_.time().deltaTime;
    auto& stage = stages_[static_cast<int>(poseStage)];
    // Indexes, not iterators: a driver's callbacks may register new components.
    for (size_t i = 0; i < stage.size(); ++i) {
        Component* c = stage[i].component.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        PoseDriver* driver = stage[i].driver;
        Transform* root = driver->poseRoot();
        if (!root) finishWrites();
        driver->drivePose(dt);
        if (!driver->writesPose()) continue;
        if (root) {
            defer(stage[i], Work::Write, *root);
        } else {
            driver->writePose();
        }
    }
    // The work handed on gathers over the whole phase, each character's in stage order, so
    // that the workers are woken as seldom as can be; it is all done once the last stage
    // has run.
    if (poseStage == PoseStage::Puppet) finishWrites();
}

void AnimationSystem::defer(const Entry& entry, Work work, Transform& root) {
    deferred_.push_back({entry, work});
    plan_.transforms.push_back(&root);
}

void AnimationSystem::finishWrites() {
    if (deferred_.empty()) return;
    runDeferred();
    deferred_.clear();
    plan_.transforms.clear();
}

void AnimationSystem::runDeferred() {
    auto runEntry = [this](std::size_t index) {
        const Deferred& d = deferred_[index];
        // A callback in the frame's order may have destroyed it at once since.
        if (!d.entry.component.get()) return;
        if (d.work == Work::Restore) {
            d.entry.driver->restorePose();
        } else {
            d.entry.driver->writePose();
        }
    };
    // A few items run in order, as the drivers came. More run character by character, each
    // character's in that order: on the workers when there are enough characters, else
    // here, where a character's bones then stay in the cache from one item to the next.
    if (deferred_.size() < kGroupFrom) {
        for (std::size_t i = 0; i < deferred_.size(); ++i) runEntry(i);
        return;
    }
    plan_.group(rt_.structureVersion());
    auto runGroup = [this, &runEntry](std::size_t group) {
        for (std::size_t k = 0; k < plan_.groupSize(group); ++k) runEntry(plan_.at(group, k));
    };
    FrameJobs& jobs = rt_.system<FrameJobs>();
    if (!jobs.spreads(deferred_.size()) || !jobs.spreads(plan_.groupCount())) {
        for (std::size_t g = 0; g < plan_.groupCount(); ++g) runGroup(g);
        return;
    }
    for (const Transform* root : plan_.transforms) keepWorldValuesAbove(*root);
    jobs.parallelFor(plan_.groupCount(), runGroup, TransformUse::OwnSubtrees);
}

}  // namespace engine
