#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/runtime.h"

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;

// Busy for at least the given time (a sleep could be charged to nobody's account the same
// way, but spinning keeps the thread on the section being measured).
void spin(double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
    }
}

class Busy : public Component {
  public:
    void onUpdate() override { spin(0.001); }
};

double since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

}  // namespace

TEST(FrameProfile, ChargesSlotsHooksAndNestedSectionsEachTheirOwnTime) {
    Runtime rt;
    rt.createObject("busy")->addComponent<Busy>();
    rt.addSlotHandler(Slot::Tweens, "test", [] { spin(0.002); });
    rt.addSlotHandler(Slot::Routines, "test", [&rt] {
        spin(0.001);
        FrameProfile::Scope inner(rt.profile(), Slot::Crowd);
        spin(0.003);
    });
    rt.frame(0.02f);  // starts the component

    rt.profile().setEnabled(true);
    rt.profile().reset();
    const auto begun = Clock::now();
    rt.runFrames(3, 0.02f);
    const double wall = since(begun);
    const FrameProfile& p = rt.profile();

    EXPECT_EQ(p.frames(), 3);
    EXPECT_GE(p.seconds(Slot::FrameHooks), 0.003);
    EXPECT_GE(p.seconds(Slot::Tweens), 0.006);
    EXPECT_GE(p.seconds(Slot::Routines), 0.003);
    EXPECT_GE(p.seconds(Slot::Crowd), 0.009);
    // Nested time is charged once: the sections add up to no more than the frames took.
    double sum = p.otherSeconds();
    for (const SlotInfo& slot : kFrameSchedule) sum += p.seconds(slot.slot);
    EXPECT_DOUBLE_EQ(sum, p.totalSeconds());
    EXPECT_LE(p.totalSeconds(), wall);
    EXPECT_GE(p.totalSeconds(), 0.021);
}

TEST(FrameProfile, SwitchedOffMeasuresNothing) {
    Runtime rt;
    rt.addSlotHandler(Slot::PoseAnimators, "test", [] { spin(0.001); });
    rt.runFrames(2, 0.02f);
    EXPECT_EQ(rt.profile().frames(), 0);
    EXPECT_EQ(rt.profile().totalSeconds(), 0);
    // Switched off again, what was measured stays readable.
    rt.profile().setEnabled(true);
    rt.frame(0.02f);
    rt.profile().setEnabled(false);
    const double measured = rt.profile().seconds(Slot::PoseAnimators);
    rt.frame(0.02f);
    EXPECT_EQ(rt.profile().frames(), 1);
    EXPECT_GE(measured, 0.001);
    EXPECT_EQ(rt.profile().seconds(Slot::PoseAnimators), measured);
}
