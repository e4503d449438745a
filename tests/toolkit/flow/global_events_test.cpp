/*
 * Checks that a static event calls only live listeners after scene reloads, and how the global
 * variable store answers for missing, mistyped and replaced keys.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "toolkit/flow/event_manager.h"
#include "toolkit/flow/global_variables.h"

using namespace engine;

namespace {
struct WinListener : Component {
    void onStart() override {
        Tamsel::EventManager::GameWinOrFail.add([this](bool win) { wins += win; }, this);
    }
    // Static so the count outlives the listeners, which are replaced on each reload.
    static inline int wins = 0;
};
}  // namespace

TEST(GlobalEvents, StaleListenersAfterThreeReloadsAreSkipped) {
    Runtime rt;
    rt.setBuildList({{"main", "", [](Scene& s) {
                          s.createObject("GameManager")->addComponent<WinListener>();
                      }}});
    rt.loadSceneNow(0);
    for (int i = 0; i < 3; ++i) {
        rt.reloadActiveScene();
        rt.frame(0.02f);
    }
    // Clears what earlier raises may have added, so 1 means that a single listener heard this one.
    WinListener::wins = 0;
    Tamsel::EventManager::GameWinOrFail.raise(true);
    EXPECT_EQ(WinListener::wins, 1);
}

TEST(GlobalVariables, GetOfMissingWrongAndReplacedValues) {
    using Tamsel::GlobalVariables;
    EXPECT_EQ(GlobalVariables::Get<std::string>("never-set"), "");
    EXPECT_EQ(GlobalVariables::Get<int*>("never-set"), nullptr);
    GlobalVariables::Set("score", 3);
    EXPECT_EQ(GlobalVariables::Get<int>("score"), 3);
    EXPECT_THROW(GlobalVariables::Get<std::string>("score"), std::bad_any_cast);
    // Taken before the second Set, whose value must be visible through this same reference.
    auto& live = GlobalVariables::GetAll();
    GlobalVariables::Set("score", 5);
    EXPECT_EQ(std::any_cast<int>(live["score"]), 5);
}
