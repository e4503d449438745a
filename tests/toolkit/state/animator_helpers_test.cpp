/*
 * Exercises the animator helpers on a humanoid rig that plays the test controller: delayed trigger
 * callbacks, state listeners and a parameter set after a wait. AnimatedCharacter builds the rig,
 * and the tests then step the runtime in 0.02 s frames because the helpers act as time passes. One
 * listener is also called by hand, with a state info made up by the test.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/rig/humanoid.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "toolkit/state/animator_over_callback.h"
#include "toolkit/state/animator_state_listener.h"
#include "toolkit/state/auto_default_animation.h"

using namespace engine;

namespace {

// A character rig with the shipped controller, as the templates carry it.
struct AnimatedCharacter {
    explicit AnimatedCharacter(Runtime& rt) {
        SceneObject* o = rt.createObject("Character");
        buildHumanoidSkeleton(rt, o->transform());
        // A fatal assertion returns from its function and cannot be used in a constructor, so a
        // failed load is reported here and the test goes on.
        animator = o->addComponent<Animator>();
        EXPECT_TRUE(animator->loadController(std::string(TEST_ASSETS_DIR) +
                                             "/anim/character.controller.json"));
    }
    Animator* animator;
};

}  // namespace

TEST(AnimatorHelpers, TriggerCallbackFiresAtHalfTheBashAfterTheFreshStatePhase) {
    Runtime rt;
    AnimatedCharacter c(rt);
    rt.runFrames(5, 0.02f);
    const float bashLength = Tamsel::AnimatorExtensions::GetLength(*c.animator, "Bash");
    ASSERT_GT(bashLength, 0);
    // Negative start values reveal a callback that never ran, since the checks below need positive
    // ones.
    double firedAt = -1;
    float normalizedWhenFired = -1;
    const double start = rt.time().time;
    Tamsel::AnimatorExtend::SetTrigger(
        *c.animator, "Bash",
        [&] {
            firedAt = rt.time().time - start;
            normalizedWhenFired = c.animator->getCurrentStateInfo(0).normalizedTime;
        },
        0.5f, 0);
    rt.runSeconds(bashLength * 2, 0.02f);
    ASSERT_GT(firedAt, 0);
    EXPECT_EQ(c.animator->object().getComponent<Tamsel::AnimatorOverCallback>(), nullptr);
    // Polled every 0.03 s after the first fresh sample; the snapshot before the wait decides.
    EXPECT_GE(normalizedWhenFired, 0.5f);
    // For a clip of 1 s the limit is 0.5 + 0.1 + 0.06 + 0.05 = 0.71 s.
    EXPECT_LT(firedAt, bashLength * 0.5 + 0.1 + 0.03 * 2 + 0.05);
}

TEST(AnimatorHelpers, ASecondCallbackIsRefusedWhileOneWaits) {
    ScopedLogCapture log;
    Runtime rt;
    AnimatedCharacter c(rt);
    rt.runFrames(3, 0.02f);
    int first = 0, second = 0;
    Tamsel::AnimatorExtend::SetTrigger(
        *c.animator, "Bash", [&] { ++first; }, 0.5f);
    // No frame runs between the two calls, so the first callback is still waiting when this one
    // arrives.
    Tamsel::AnimatorExtend::SetTrigger(
        *c.animator, "Bash", [&] { ++second; }, 0.5f);
    EXPECT_TRUE(log->contains("already have callback"));
    rt.runSeconds(3, 0.02f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    // An unknown clip has length zero and does not fail, which is why the first test asserts a
    // positive length before using it.
    EXPECT_EQ(Tamsel::AnimatorExtensions::GetLength(*c.animator, "No Such Clip"), 0.0f);
}

TEST(AnimatorHelpers, StateListenersRaiseForTheirStatesOnly) {
    // Declared before the runtime so that it is destroyed after it. The listeners hold a reference
    // to it.
    std::vector<std::string> seen;
    Runtime rt;
    AnimatedCharacter c(rt);
    auto singles = c.animator->getBehaviours<Tamsel::SingleAnimatorStateListener>();
    ASSERT_FALSE(singles.empty());
    for (auto* l : singles) {
        l->OnStateEnterEvent.add([&](int, std::string name) { seen.push_back("enter " + name); });
        l->OnStateExitEvent.add([&](int, std::string name) { seen.push_back("exit " + name); });
    }
    rt.runFrames(3, 0.02f);
    c.animator->setBool("Kneel", true);
    rt.runSeconds(2, 0.02f);
    // Looks for this one entry only; other events and their order are left open.
    EXPECT_NE(std::find(seen.begin(), seen.end(), "enter Kneeling"), seen.end());

    Tamsel::AnimatorStateListener any;
    EXPECT_EQ(Tamsel::AnimatorStateListener::States.size(), 5u);
    int raised = 0;
    any.OnStateEnterEvent.add([&](int, std::string) { ++raised; });
    AnimatorStateInfo info;
    info.shortNameHash = animHash("Kneeling");  // not one of the five
    any.onStateEnter(*c.animator, info, 0);
    info.shortNameHash = animHash("Dead");
    any.onStateEnter(*c.animator, info, 0);
    // Of the two calls above only the one for Dead is passed on.
    EXPECT_EQ(raised, 1);
}

TEST(AnimatorHelpers, AutoDefaultAnimationSetsItsParameterAfterTheWait) {
    Runtime rt;
    AnimatedCharacter c(rt);
    auto* a = c.animator->object().addComponent<Tamsel::AutoDefaultAnimation>();
    a->ani = c.animator;
    a->type = Tamsel::AnimationType::Bool;
    a->aniName = "Kneel";
    // Not set after 0.3 s but set after 0.5 s in total, so the wait must end between the two.
    rt.runSeconds(0.3f, 0.02f);
    EXPECT_FALSE(c.animator->getBool("Kneel"));
    rt.runSeconds(0.2f, 0.02f);
    EXPECT_TRUE(c.animator->getBool("Kneel"));
}
