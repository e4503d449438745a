/*
 * Drops three boxes through a trigger at the finish and records the win events this raises. The
 * counter subscribes when it is created, so it must exist before the simulation runs.
 */
#include "toolkit/props/final_part.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "toolkit/flow/event_manager.h"

using namespace engine;

namespace {
// Counts the wins raised while it lives.
struct WinCounter : Component {
    // Keeps the flag of each event in order, so a loss or an extra event would also show in the
    // comparison.
    std::vector<bool> results;
    void onCreate() override {
        Tamsel::EventManager::GameWinOrFail.add([this](bool win) { results.push_back(win); }, this);
    }
};
}  // namespace

TEST(FinalPart, EveryEntryOfTheWinningLayerWinsAgain) {
    Runtime rt;
    SceneObject* finish = rt.createObject("Finish");
    finish->transform().setPosition({0, 1, 0});
    finish->addComponent<BoxCollider>(Vec3(6, 2, 2))->setTrigger(true);
    finish->addComponent<Tamsel::FinalPart>()->layer = layerBit(8);
    auto* counter = rt.createObject("Counter")->addComponent<WinCounter>();

    // Two of the winning layer and one of another drop through the finish.
    for (int i = 0; i < 3; ++i) {
        SceneObject* box = rt.createObject("Box");
        box->setLayer(i < 2 ? 8 : 3);
        // The boxes fall at x = -2, 0 and 2, side by side, so they don't land on each other.
        box->transform().setPosition({-2.0f + 2.0f * i, 4, 0});
        box->addComponent<BoxCollider>(Vec3(0.4f));
        box->addComponent<RigidBody>();
    }
    rt.runSeconds(1.5f, 0.02f);
    // Two entries give two wins: the first does not switch the finish off, and the box on layer 3
    // adds nothing.
    EXPECT_EQ(counter->results, (std::vector<bool>{true, true}));
}
