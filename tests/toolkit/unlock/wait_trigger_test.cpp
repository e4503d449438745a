/*
 * Checks wait triggers, which time a person inside a box and then tell a receiver and, in some
 * variants, a countdown display. WaitTrigger follows one person and fires once; the multi version
 * keeps a clock per person and repeats; the on-stop version counts while the person stands still,
 * a condition the settings variant can drop. Tests build the trigger through waitTrigger, step
 * once for the start, then move walkers in and out and compare the recorded calls.
 */
#include "toolkit/unlock/wait_trigger.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/toolkit/unlock/trigger_fixture.h"
#include "toolkit/unlock/wait_trigger_multi.h"
#include "toolkit/unlock/wait_trigger_on_stop.h"
#include "toolkit/unlock/wait_trigger_on_stop_component_setting.h"

namespace trigger_test {
namespace {

using Calls = std::vector<std::string>;

class WaitTriggerTest : public TriggerTest {
  protected:
    // A trigger of type T on an area, its receiver beside it and a countdown display.
    template <class T>
    T* waitTrigger() {
        engine::SceneObject* o = area("Area");
        // A call points receiver and display at the newest pair, so an earlier trigger's records
        // can no longer be read through them.
        receiver = o->addComponent<Receiver>();
        display = rt.createObject("Countdown")->addComponent<Countdown>();
        auto* t = o->addComponent<T>();
        t->layer = kMask;
        t->UI = &display->transform();
        return t;
    }
    Receiver* receiver = nullptr;
    Countdown* display = nullptr;
};

TEST_F(WaitTriggerTest, FiresOnceAfterTheWaitAndAnExitAfterThatTellsNobody) {
    waitTrigger<Tamsel::WaitTrigger>();
    Walker* a = walker("A");
    step();
    enter(*a);
    step();
    const double took = timeUntil([&] { return !receiver->enterTimes.empty(); });
    EXPECT_NEAR(took, 1.0, 0.03);
    step(20);
    leave(*a);
    step(2);
    EXPECT_EQ(receiver->calls, (Calls{"Before(1.00)", "Enter(A)"}));
    EXPECT_EQ(display->calls, (Calls{"Show(1.00)", "Hide"}));
}

TEST_F(WaitTriggerTest, LeavingDuringTheWaitCancelsIt) {
    waitTrigger<Tamsel::WaitTrigger>();
    Walker* a = walker("A");
    step();
    enter(*a);
    step(25);
    leave(*a);
    // Together with the 0.5 s inside, this passes the one-second mark, so a wait left running
    // would have fired.
    step(60);
    EXPECT_EQ(receiver->calls, (Calls{"Before(1.00)", "Exit(A)"}));
    EXPECT_EQ(display->calls, (Calls{"Show(1.00)", "Hide"}));
}

TEST_F(WaitTriggerTest, ANewcomerReplacesThePersonAndTheFirstWaitToEndFiresForIt) {
    waitTrigger<Tamsel::WaitTrigger>();
    Walker* a = walker("A");
    Walker* b = walker("B");
    step();
    enter(*a);
    step(25);
    enter(*b);
    // A's wait ends about 1 s after A came in, and a full wait for B would end 0.5 s later; both
    // moments fall in this span, yet just one call is made.
    step(60);
    EXPECT_EQ(receiver->count("Enter(B)"), 1);
    EXPECT_EQ(receiver->count("Enter(A)"), 0);
    ASSERT_EQ(receiver->enterTimes.size(), 1u);
    EXPECT_NEAR(receiver->enterTimes[0], 1.02, 0.05) << "when A's wait ran out";
}

TEST_F(WaitTriggerTest, AColliderWithoutAPersonClearsTheWait) {
    waitTrigger<Tamsel::WaitTrigger>();
    Walker* a = walker("A");
    walker("Crate", false);
    step();
    enter(*a);
    step(10);
    // walker returned null for the crate, so it is found by name. Its arrival drops A's wait, and
    // neither Enter nor Exit follows.
    put(*rt.find("Crate"), {0, 0, 0});
    step(60);
    EXPECT_EQ(receiver->calls, (Calls{"Before(1.00)"}));
}

TEST_F(WaitTriggerTest, MultiFiresAgainEveryWaitTimeAndAStepForEachPerson) {
    waitTrigger<Tamsel::WaitTriggerMulti>();
    Walker* a = walker("A");
    step();
    enter(*a);
    // 3.2 s hold three periods of 1.02 s, ending near 1.02, 2.04 and 3.06 s.
    step(160);
    ASSERT_EQ(receiver->enterTimes.size(), 3u);
    EXPECT_NEAR(receiver->enterTimes[1] - receiver->enterTimes[0], 1.02, 0.021);
    EXPECT_NEAR(receiver->enterTimes[2] - receiver->enterTimes[1], 1.02, 0.021);
    leave(*a);
    step(2);
    // Unlike with WaitTrigger, an exit after firing is still reported.
    EXPECT_EQ(receiver->calls.back(), "Exit(A)");
    EXPECT_TRUE(display->calls.empty()) << "the display is never told anything";
}

TEST_F(WaitTriggerTest, OnStopPausesTheClockWhileThePersonMoves) {
    auto* t = waitTrigger<Tamsel::WaitTriggerOnStop>();
    Walker* a = walker("A");
    step();
    enter(*a);
    step(5);
    // About 0.1 s of the 0.25 s has been counted here; the second of walking must add nothing,
    // which leaves less than preTime to wait.
    a->speed = 2;
    step(50);
    EXPECT_TRUE(receiver->calls.empty());
    a->speed = 0;
    const double took = timeUntil([&] { return !receiver->enterTimes.empty(); });
    EXPECT_LT(took, t->preTime) << "resumed, not restarted";
    step(14);
    EXPECT_EQ(receiver->count("Enter(A)"), 2) << "without triggerOnce it repeats";
}

TEST_F(WaitTriggerTest, OnStopTriggerOnceFiresOnceForAllUntilSomeoneLeaves) {
    auto* t = waitTrigger<Tamsel::WaitTriggerOnStop>();
    t->triggerOnce = true;
    Walker* a = walker("A");
    Walker* b = walker("B");
    step();
    enter(*a);
    put(b->object(), {0.2f, 0, 0});
    step(60);
    EXPECT_EQ(receiver->count("Enter(A)") + receiver->count("Enter(B)"), 1);
    // The display hears of both entries, though the receiver hears of one firing.
    EXPECT_EQ(display->calls, (Calls{"Show(0.25)", "Show(0.25)"}));

    // Leaving lifts the block that triggerOnce puts on everybody; B then fires and the block holds
    // again, so the count stays at 2.
    leave(*a);
    step(2);
    EXPECT_EQ(receiver->count("Exit(A)"), 1);
    EXPECT_EQ(receiver->count("Enter(A)") + receiver->count("Enter(B)"), 2)
        << "B's clock had run out, so it fires at its next still step";
    step(30);
    EXPECT_EQ(receiver->count("Enter(A)") + receiver->count("Enter(B)"), 2);
}

struct StillSettings {};
// Gives the template instance a plain name; the settings can be empty, as these tests read none of
// them.
struct StillTrigger : Tamsel::WaitTriggerOnStopComponentSetting<StillSettings> {};

TEST_F(WaitTriggerTest, TheSettingsVariantCanTimeMovingPersons) {
    auto* t = waitTrigger<StillTrigger>();
    t->mustStop = false;
    Walker* a = walker("A");
    a->speed = 3;
    step();
    enter(*a);
    step(40);
    EXPECT_GE(receiver->count("Enter(A)"), 2);
    leave(*a);
    step(2);
    EXPECT_EQ(receiver->calls.back(), "Exit(A)");
    EXPECT_EQ(display->calls.back(), "Hide");
}

// Persons destroyed inside a trigger just before their clocks ran out must not hand their
// clocks to persons made after them (which may live where the old ones did).
TEST_F(WaitTriggerTest, APersonMadeAfterOthersWereDestroyedInsideWaitsTheWholeTime) {
    // make must run before entries, as it sets the pointer that entries reads.
    struct Kind {
        const char* name;
        std::function<float()> make;  // the trigger's wait
        std::function<size_t()> entries;
    };
    Tamsel::WaitTriggerMulti* multi = nullptr;
    Tamsel::WaitTriggerOnStop* onStop = nullptr;
    StillTrigger* still = nullptr;
    const std::vector<Kind> kinds = {
        {"WaitTriggerMulti",
         [&] { return (multi = waitTrigger<Tamsel::WaitTriggerMulti>())->waitTime; },
         [&] { return multi->triggerPersonsTime.size(); }},
        {"WaitTriggerOnStop",
         [&] { return (onStop = waitTrigger<Tamsel::WaitTriggerOnStop>())->preTime; },
         [&] { return onStop->triggerPersonsTime.size(); }},
        {"settings variant", [&] { return (still = waitTrigger<StillTrigger>())->preTime; },
         [&] { return still->triggerPersonsTime.size(); }},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        // Clears away the previous kind's area; two triggers at the origin would both see the
        // walkers.
        rt.destroyImmediate(rt.find("Area"));
        const float wait = k.make();
        // At least one frame short of the wait: 1 s gives 50 - 1 = 49 frames, 0.25 s gives 12 - 1
        // = 11.
        const int nearlyDone = static_cast<int>(wait / kStep) - 1;
        // Six rounds raise the chance that a new walker gets a freed address.
        for (int i = 0; i < 6; ++i) {
            Walker* old = walker("Old");
            step();
            enter(*old);
            step(nearlyDone);
            rt.destroy(&old->object());
            step(2);
        }
        ASSERT_TRUE(receiver->calls.empty()) << "a newcomer fired on a destroyed person's clock";

        Walker* fresh = walker("Fresh");
        step();
        enter(*fresh);
        const double took = timeUntil([&] { return !receiver->enterTimes.empty(); });
        EXPECT_GE(took, wait) << "the newcomer fired on a destroyed person's clock";
        // Six destroyed walkers and the new one would make seven entries if none were dropped.
        EXPECT_LE(k.entries(), 2u) << "entries of destroyed persons are dropped";
        rt.destroyImmediate(&fresh->object());
    }
}

}  // namespace
}  // namespace trigger_test
