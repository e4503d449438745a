// Characters posed side by side on the frame's workers: the same poses as on one thread, and
// whatever runs in the frame's order after a character's pose work sees that work done.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/ik/full_body_ik.h"
#include "engine/anim/rig/humanoid.h"
#include "engine/core/runtime.h"
#include "engine/jobs/frame_jobs.h"

using namespace engine;

namespace {

constexpr float kFrame = 0.02f;
constexpr int kCharacters = 12;

// Looks, in the frame's order, at where every character's right hand is, as a solver aiming
// at another character does.
class HandWatcher : public Component, public PoseDriver {
  public:
    std::vector<Transform*> hands;
    std::vector<Vec3> seen;

    void onCreate() override { runtime().system<AnimationSystem>().add(*this, *this); }
    PoseStage poseStage() const override { return PoseStage::LookAtIk; }
    bool fixesPose() const override { return false; }
    void drivePose(float) override {
        seen.clear();
        for (Transform* h : hands) seen.push_back(h->position());
    }
};

// Animated characters in a row, each at its own speed and reaching with its right hand for
// a target of its own that circles in front of it.
struct Crowd {
    explicit Crowd(unsigned workers) {
        FrameJobs& jobs = rt.system<FrameJobs>();
        jobs.setWorkerCount(workers);
        jobs.setSpreadFrom(1);
        StateBehaviourRegistry::add<StateBehaviour>("SingleAnimatorStateListener");
        for (int i = 0; i < kCharacters; ++i) {
            SceneObject* c = rt.createObject("character");
            c->transform().setPosition({static_cast<float>(i), 0, 0});
            HumanoidSkeleton skeleton = buildHumanoidSkeleton(rt, c->transform());
            auto* a = c->addComponent<Animator>();
            a->loadController(std::string(TEST_ASSETS_DIR) + "/anim/character.controller.json");
            a->speed = 0.5f + 0.1f * static_cast<float>(i);
            Transform& target = rt.createObject("target", &c->transform())->transform();
            targets.push_back(&target);
            auto* ik = c->addComponent<FullBodyIk>();
            ik->rightHand().setTarget(&target);
            ik->rightHand().positionWeight = 0.5f + 0.04f * static_cast<float>(i);
            hands.push_back(skeleton[HumanBone::RightHand]);
        }
        StateBehaviourRegistry::remove("SingleAnimatorStateListener");
        watcher = rt.createObject("watcher")->addComponent<HandWatcher>();
        watcher->hands = hands;
    }
    void frame() {
        const float t = static_cast<float>(rt.time().frameCount) * kFrame;
        for (size_t i = 0; i < targets.size(); ++i) {
            const float a = t * 3 + static_cast<float>(i);
            targets[i]->setLocalPosition(
                {0.3f + 0.1f * std::cos(a), 1.2f, 0.3f + 0.1f * std::sin(a)});
        }
        rt.frame(kFrame);
    }

    Runtime rt;
    std::vector<Transform*> targets;
    std::vector<Transform*> hands;
    HandWatcher* watcher = nullptr;
};

}  // namespace

TEST(PoseWorkers, CharactersPoseAlikeOnOneThreadAndOnSeveralAndLaterWorkSeesThePose) {
    Crowd one(0);
    Crowd several(4);
    for (int f = 0; f < 60; ++f) {
        one.frame();
        several.frame();
        for (Crowd* c : {&one, &several}) {
            ASSERT_EQ(c->watcher->seen.size(), c->hands.size());
            for (size_t i = 0; i < c->hands.size(); ++i) {
                // Nothing after the watcher moves a hand: it saw this frame's animation and IK.
                ASSERT_EQ(c->watcher->seen[i], c->hands[i]->position()) << "frame " << f;
            }
        }
        for (size_t i = 0; i < one.hands.size(); ++i) {
            ASSERT_EQ(several.hands[i]->position(), one.hands[i]->position())
                << "character " << i << ", frame " << f;
        }
    }
}
