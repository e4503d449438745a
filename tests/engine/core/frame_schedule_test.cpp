/*
 * Checks that work in a frame runs in a fixed order of slots, whoever registers first. Small
 * services claim a slot in their constructors and write into a journal, as does a component with
 * update hooks, and the journal is compared after one frame. Further tests cover refused claims on
 * a slot and the printed schedule.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// Two services that write their name into the journal from their slot.
struct RoutinesLike : System {
    // Static because the service is built by the runtime from a Runtime alone, which leaves no way
    // to pass the journal in. It has to be set before a frame runs the handler.
    static inline Journal* journal = nullptr;
    explicit RoutinesLike(Runtime& rt) {
        rt.addSlotHandler(Slot::Routines, "RoutinesLike", [] { journal->push_back("routines"); });
    }
};
struct TweensLike : System {
    static inline Journal* journal = nullptr;
    explicit TweensLike(Runtime& rt) {
        rt.addSlotHandler(Slot::Tweens, "TweensLike", [] { journal->push_back("tweens"); });
    }
};

struct Updates : Component {
    // Set right after the component is added and before the first frame, since the hooks use it
    // without a check.
    Journal* journal = nullptr;
    void onUpdate() override { journal->push_back("update"); }
    void onAfterUpdate() override { journal->push_back("after-update"); }
};

}  // namespace

TEST(FrameSchedule, ServicesRunInTheirSlotWhateverTheOrderTheyWereCreatedIn) {
    for (bool tweensFirst : {true, false}) {
        SCOPED_TRACE(tweensFirst ? "tweens created first" : "routines created first");
        Journal journal;
        // The journal is new in each round, so both pointers must be renewed or they would refer
        // to the one already destroyed.
        RoutinesLike::journal = TweensLike::journal = &journal;
        Runtime rt;
        if (tweensFirst) rt.system<TweensLike>();
        rt.system<RoutinesLike>();
        // When tweens came first this finds the existing service, so "tweens" still appears once
        // in the journal.
        rt.system<TweensLike>();
        rt.createObject("o")->addComponent<Updates>()->journal = &journal;
        rt.frame(0.02f);
        EXPECT_EQ(journal, (Journal{"update", "routines", "tweens", "after-update"}));
    }
}

TEST(FrameSchedule, ASlotTakesOneServiceAndTheRuntimeKeepsItsOwnSlots) {
    ScopedLogCapture log;
    Runtime rt;
    int first = 0, second = 0;
    rt.addSlotHandler(Slot::Tweens, "First", [&] { ++first; });
    rt.addSlotHandler(Slot::Tweens, "Second", [&] { ++second; });
    // Shares the counter with Second, so the single zero below covers both refused handlers.
    rt.addSlotHandler(Slot::FrameHooks, "Third", [&] { ++second; });
    rt.frame(0.02f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(log->contains("Slot \"tweens\" cannot take Second: it belongs to First"));
    EXPECT_TRUE(log->contains("Slot \"frame-hooks\" cannot take Third"));
}

TEST(FrameSchedule, PrintsEverySlotInFrameOrderWithItsOwner) {
    Runtime rt;
    rt.system<TweensLike>();
    const std::string text = rt.scheduleText();
    std::printf("%s", text.c_str());
    // One line per slot, in frame order: phase, slot name, who runs there.
    std::vector<std::string> lines;
    // Takes only text that ends in a newline, so an unfinished last line would not be counted.
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
    ASSERT_EQ(lines.size(), kSlotCount);
    auto says = [&](Slot slot, const std::string& who) {
        // Relies on a slot's enum value being its position in the frame.
        const std::string& line = lines[static_cast<size_t>(slot)];
        const SlotInfo& info = slotInfo(slot);
        // The spaces on both sides keep a slot's name from matching inside a longer word.
        std::string name = " ";
        name.append(info.name).append(" ");
        return line.compare(0, phaseName(info.phase).size(), phaseName(info.phase)) == 0 &&
               line.find(name) != std::string::npos && line.find(who) != std::string::npos;
    };
    EXPECT_TRUE(says(Slot::Tweens, "TweensLike: tweens and delayed calls"));
    EXPECT_TRUE(says(Slot::Routines, "(empty): wait routines"));
    EXPECT_TRUE(says(Slot::FrameHooks, "components: onUpdate"));
    EXPECT_TRUE(says(Slot::SceneLoads, "runtime: a requested scene load"));
}
