/*
 * Drives gold pieces through their whole life: lying on the ground, flying to a bag, riding in it
 * as a stack with a swaying tail, and leaving by Spend or DropAll. The scene, the carrier and the
 * helpers come from GoldTest. Put assigns the cell and the tail values at once, while the flight
 * and the sway need frames, so some checks come straight after Put and others after run. The last
 * test checks the sway arithmetic alone, with no scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolkit/carry/gold_fixture.h"
#include "toolkit/carry/gold/gold_jobs.h"
#include "toolkit/flow/event_manager.h"

namespace gold_test {
namespace {

using Tamsel::GoldItemType;

// Hears what the pieces tell their manager.
struct Manager : engine::Component, Tamsel::IGoldManager {
    std::vector<GoldItemType> changes;
    int recycled = 0;
    void ChangeType(engine::Transform*, GoldItemType type) override { changes.push_back(type); }
    void Recycle(engine::Transform*) override { ++recycled; }
};

TEST_F(GoldTest, PutsStackUpwardsAndOnlyTheFirstRaisesFirstGold) {
    std::vector<std::string> said;
    // PlayerType is reached through the class and not through this scene, and the listener
    // captures a local vector. It must be removed before the test ends, or a later event would
    // write to a dead object.
    const int id =
        Tamsel::EventManager::PlayerType.add([&](engine::Transform* who, std::string what) {
            said.push_back(std::string(who->name()) + ":" + what);
        });
    for (int i = 0; i < 3; ++i) piece({5.0f + 2 * i, 0.2f, 5});
    run(0.1f);
    for (auto* g : pieces) EXPECT_TRUE(bag->Put(&g->object()));
    Tamsel::EventManager::PlayerType.remove(id);

    EXPECT_EQ(said, (std::vector<std::string>{"Bag:FirstGold"}));
    // The layers are already fixed here, before a single frame of flight.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(layerOf(*pieces[i]), i);
    EXPECT_EQ(pieces[0]->CurrentState(), GoldItemType::FlyToTop);

    run(2);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pieces[i]->CurrentState(), GoldItemType::InPag);
        EXPECT_EQ(pieces[i]->transform().parent(), &bag->transform());
        // The height of a cell is its layer times size.y: 0, 0.2 and 0.4 for the three pieces.
        EXPECT_NEAR(pieces[i]->transform().localPosition().y, 0.2f * i, 1e-3f);
        EXPECT_TRUE(pieces[i]->rig->isKinematic()) << "held while in the bag";
    }
    EXPECT_FALSE(bag->Put(nullptr));
}

TEST_F(GoldTest, SpendingTakesTheTopPieceBackToThePoolAndItsCellIsReused) {
    auto* manager = rt.createObject("GoldManager")->addComponent<Manager>();
    // Six pieces are made but only five are put in. The sixth is kept to show that the freed cell
    // is handed out again.
    for (int i = 0; i < 6; ++i) piece({5.0f + 2 * i, 0.2f, 5})->trigger = &manager->transform();
    run(0.1f);
    for (int i = 0; i < 5; ++i) bag->Put(&pieces[i]->object());
    run(1.5f);
    engine::SceneObject* till = rt.createObject("Till");
    till->transform().setPosition({3, 0, 3});

    EXPECT_TRUE(bag->Spend(&till->transform()));
    EXPECT_EQ(bag->MyStuff().size(), 4u);
    // Long enough for the flight to the till. The piece keeps its final position when the pool
    // switches it off, which is why the distance can still be measured.
    run(0.4f);
    EXPECT_FALSE(pieces[4]->object().activeSelf()) << "returned to the pool after its flight";
    EXPECT_NEAR(glm::distance(pieces[4]->transform().position(), till->transform().position()), 0,
                1e-3f);
    EXPECT_EQ(layerOf(*pieces[4]), -1) << "its cell record is gone";
    EXPECT_EQ(manager->changes.size(), 6u) << "five puts and a spend";
    EXPECT_EQ(manager->changes.back(), GoldItemType::InPag);
    EXPECT_EQ(manager->recycled, 1);

    bag->Put(&pieces[5]->object());
    // Layers 0 to 3 are still taken, so the new piece gets 4, the layer the spent one had.
    EXPECT_EQ(layerOf(*pieces[5]), 4);

    // This bag is attached to no object: with nothing to spend, the call has to answer false
    // without needing one.
    Tamsel::GoldBag empty;
    EXPECT_FALSE(empty.Spend(&till->transform()));
}

// One stack and the tail it should give, with pairs of piece index and place in the tail. In these
// cases the place is i - max(0, n - total): for twenty pieces and a total of 8, piece 12 gets 12 -
// 12 = 0; for five and 8, piece 3 keeps 3. The bottom three pieces stay flat even when the formula
// has a place for them, as piece 2 in the smoothAll case.
struct TailCase {
    const char* name;
    int pieces;
    bool smoothAll;
    int smoothCount;
    // Swaying pieces with their places; every other piece flat.
    std::vector<std::pair<int, int>> tail;
};

TEST_F(GoldTest, TheTopPiecesFormTheSwayingTail) {
    const std::vector<TailCase> cases = {
        {"five of eight", 5, false, 8, {{3, 3}, {4, 4}}},
        {"twenty, defaults",
         20,
         false,
         8,
         {{12, 0}, {13, 1}, {14, 2}, {15, 3}, {16, 4}, {17, 5}, {18, 6}, {19, 7}}},
        {"smoothAll", 5, true, 8, {{3, 1}, {4, 2}}},
    };
    for (const TailCase& c : cases) {
        SCOPED_TRACE(c.name);
        bag->DropAll();
        // DropAll empties the bag but not this list. Clearing it keeps index i equal to layer i
        // for the next case.
        pieces.clear();
        bag->smoothAll = c.smoothAll;
        bag->smoothCount = c.smoothCount;
        for (int i = 0; i < c.pieces; ++i) piece({30.0f + i, 0.2f, 30});
        for (auto* g : pieces) bag->Put(&g->object());
        // With smoothAll the total follows the stack, 5 - 2 = 3, and smoothCount is not used.
        const int total = c.smoothAll ? c.pieces - 2 : c.smoothCount;
        for (int i = 0; i < c.pieces; ++i) {
            SCOPED_TRACE(i);
            auto in =
                std::find_if(c.tail.begin(), c.tail.end(), [i](auto& p) { return p.first == i; });
            EXPECT_EQ(pieces[i]->IsSmooth, in != c.tail.end());
            EXPECT_EQ(pieces[i]->myIndex, in != c.tail.end() ? in->second : 0);
            EXPECT_EQ(pieces[i]->goldCount, total);
        }
    }
}

TEST_F(GoldTest, ABagBelowMoreThanLeavesTheTailSettingsAlone) {
    for (int i = 0; i < 2; ++i) {
        auto* g = piece({5.0f + i, 0.2f, 5});
        // Values that Put would not produce for a stack of two, so any write to them shows.
        g->IsSmooth = true;
        g->myIndex = 7;
        g->goldCount = 9;
    }
    for (auto* g : pieces) bag->Put(&g->object());
    for (auto* g : pieces) {
        EXPECT_TRUE(g->IsSmooth);
        EXPECT_EQ(g->myIndex, 7);
        EXPECT_EQ(g->goldCount, 9);
    }
}

TEST_F(GoldTest, APieceThatStartsOnTheGroundIsDetachedToTheRoot) {
    engine::SceneObject* shelf = rt.createObject("Shelf");
    auto* g = piece({4, 0.2f, 4}, &shelf->transform());
    run(kFrame);
    EXPECT_EQ(g->transform().parent(), nullptr);
    EXPECT_EQ(g->oldParent.get(), nullptr);
    EXPECT_EQ(g->CurrentState(), GoldItemType::Ground);
}

TEST_F(GoldTest, LoosePiecesFallAtThirtyWhateverTheWorldGravity) {
    auto* g = piece({4, 20, 4});
    run(0.3f);
    // Thirty for 0.3 s gives about -9, while ordinary gravity would give about -3, well outside
    // the tolerance. From a height of 20 the piece falls less than 2 units, so the floor plays no
    // part.
    EXPECT_NEAR(g->rig->velocity().y, -30 * 0.3f, 1.0f);
}

class GoldWalkTest : public GoldTest {
  protected:
    // Walks the carrier over a row of six pieces, stops, and checks the tail on the way and
    // after.
    void WalkOverTheRow(bool bounceAni);
};

void GoldWalkTest::WalkOverTheRow(bool bounceAni) {
    for (int i = 0; i < 6; ++i) piece({-10.0f + 1.5f * i, 0.3f, 0})->bounceAni = bounceAni;
    run(0.5f);
    // Walk along the row at 4 units per second.
    carrier->speed = 4;
    // 300 frames of 0.02 s at 4 units per second are 24 units, from x = -20 to 4, well past the
    // last piece at -2.5.
    for (int f = 0; f < 300; ++f) {
        carrier->transform().translate({4 * kFrame, 0, 0}, true);
        rt.frame(kFrame);
    }
    ASSERT_EQ(bag->MyStuff().size(), 6u);
    Tamsel::GoldItem* top = pieces.back();
    EXPECT_EQ(top->CurrentState(), GoldItemType::InPag);
    EXPECT_TRUE(top->IsSmooth);
    // Six of a tail of eight, against a reference of ten, on a straight sway curve: the top
    // piece (place 5) settles 0.3 * (1 - 8/10) * (1 - 5/8) behind its cell.
    EXPECT_NEAR(top->transform().localPosition().z, -0.0225f, 0.004f) << "swaying backwards";
    // Place 3 gives 0.3 * 0.2 * (1 - 3/8) = 0.0375 behind the cell, against 0.0225 for place 5.
    EXPECT_LT(pieces[3]->transform().localPosition().z, top->transform().localPosition().z)
        << "lower places of the tail sway further";
    EXPECT_NEAR(pieces[0]->transform().localPosition().z, 0, 1e-3f) << "the bottom stays put";

    carrier->speed = 0;
    run(1.5f);
    EXPECT_NEAR(top->transform().localPosition().z, 0, 0.01f)
        << (bounceAni ? "sprung back once stopped" : "eased back once stopped");
    EXPECT_FALSE(top->inBouncing);

    bag->DropAll();
    EXPECT_TRUE(bag->MyStuff().empty());
    EXPECT_EQ(top->CurrentState(), GoldItemType::Ground);
    EXPECT_EQ(top->transform().parent(), nullptr);
}

TEST_F(GoldWalkTest, ACarrierWalkingOverGoldCollectsItAndTheTailSwaysThenEasesBack) {
    WalkOverTheRow(false);
}

TEST_F(GoldWalkTest, WithBounceTheTailSpringsBackWithATween) {
    WalkOverTheRow(true);
}

TEST_F(GoldTest, AtLowFrameRatesAPieceReachesItsCellInOneFrame) {
    auto* g = piece({-16, 0.2f, 0});
    run(0.1f);
    bag->Put(&g->object());
    // One frame of 0.3 s has to cover the more than 4 units to the bag without overshooting.
    rt.frame(0.3f);
    EXPECT_EQ(g->CurrentState(), GoldItemType::InPag) << "the pull is clamped to the whole way";
    EXPECT_NEAR(glm::distance(g->transform().position(), bag->transform().position()), 0, 1e-3f);
}

TEST(GoldJobs, CurveAndCountResults) {
    // 1 - 2/8 = 0.75; the third argument does not change the result.
    EXPECT_FLOAT_EQ(Tamsel::CountCurve(2, 8, 99), 0.75f);
    EXPECT_FLOAT_EQ(Tamsel::CountCurve(0, 3, 0), 1);
    // The product of all four arguments: 2 * 0.5 * 3 * 0.1 = 0.3.
    EXPECT_FLOAT_EQ(Tamsel::CountPosition(2, 0.5f, 3, 0.1f), 0.3f);
}

}  // namespace
}  // namespace gold_test
