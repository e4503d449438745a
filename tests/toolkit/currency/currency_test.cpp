/*
 * Drives the single-balance and the per-character currency managers through payments, income and
 * display counting, in a runtime whose frames are stepped by hand. The fixture owns that runtime
 * and a log of raised events, so a test can compare the return value, the balance, the event and
 * the displayed text of the same call. Balances change at once while the text needs frames to
 * follow, so tests run frames before they read a final display.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/ui/text.h"
#include "toolkit/currency/currency_manager.h"
#include "toolkit/currency/currency_multi_manager.h"
#include "toolkit/flow/event_manager.h"
#include "toolkit/score/score_manager.h"

using engine::ui::Text;

namespace {

constexpr float kFrame = 0.02f;

// Records GoldChange and GemChange as they are raised.
struct ChangeLog {
    std::vector<std::pair<bool, int>> gold, gem;
    // The events are static and outlive the log, so the ids are kept for the destructor; a
    // listener left behind would write into a destroyed log.
    int goldId = 0, gemId = 0;
    ChangeLog() {
        goldId = Tamsel::EventManager::GoldChange.add([this](bool g, int n) {
            gold.push_back({g, n});
        });
        gemId = Tamsel::EventManager::GemChange.add([this](bool g, int n) {
            gem.push_back({g, n});
        });
    }
    ~ChangeLog() {
        Tamsel::EventManager::GoldChange.remove(goldId);
        Tamsel::EventManager::GemChange.remove(gemId);
    }
};

class CurrencyTest : public ::testing::Test {
  protected:
    Text* display(const std::string& name, const std::string& shown) {
        auto* t = rt.createObject(name)->addComponent<Text>();
        t->text = shown;
        return t;
    }
    // Declared before log, so the runtime is built first and the log stops listening before the
    // runtime is torn down.
    engine::Runtime rt;
    ChangeLog log;
};

TEST_F(CurrencyTest, PayingCountsTheDisplayFromItsNumberAndRefusesMoreThanTheBalance) {
    auto* m = rt.createObject("Currency")->addComponent<Tamsel::CurrencyManager>();
    m->goldText = display("Gold", "1000");
    rt.frame(kFrame);

    EXPECT_TRUE(m->PayGold(300, 0));
    EXPECT_EQ(m->Gold(), 700);
    ASSERT_EQ(log.gold.size(), 1u);
    EXPECT_EQ(log.gold[0], std::make_pair(false, 300));
    // Half of the default 0.2 s, so the text must be strictly between 1000 and 700. The six frames
    // below add 0.12 s and take the count past its end.
    rt.frame(0.1f);
    const int halfway = std::stoi(m->goldText->text);
    EXPECT_LT(halfway, 1000);
    EXPECT_GT(halfway, 700) << "counting, not jumping";
    rt.runFrames(6, kFrame);
    EXPECT_EQ(m->goldText->text, "700") << "0 means the manager's 0.2 s";

    EXPECT_FALSE(m->PayGold(800, 0));
    EXPECT_EQ(m->Gold(), 700);
    EXPECT_EQ(log.gold.size(), 1u) << "a refused payment raises nothing";
    EXPECT_FALSE(m->cacheUpdate.active()) << "and leaves the display alone";
}

TEST_F(CurrencyTest, AutoAmountsBelowOneAreIncome) {
    auto* m = rt.createObject("Currency")->addComponent<Tamsel::CurrencyManager>();
    rt.frame(kFrame);
    // Zero and negative amounts are credited by their size and return true: 1000 + 50 + 0 gives
    // 1050, and the zero still raises an event. AutoGem(5) is a payment against 3 gems, so it
    // fails and stays out of the log.
    EXPECT_TRUE(m->AutoGold(-50, 0));
    EXPECT_TRUE(m->AutoGold(0, 0));
    EXPECT_TRUE(m->AutoGem(-3, 0));
    EXPECT_FALSE(m->AutoGem(5, 0)) << "no gems to pay with";
    EXPECT_EQ(m->Gold(), 1050);
    EXPECT_EQ(m->Gem(), 3);
    EXPECT_EQ(log.gold, (std::vector<std::pair<bool, int>>{{true, 50}, {true, 0}}));
    EXPECT_EQ(log.gem, (std::vector<std::pair<bool, int>>{{true, 3}}));
}

TEST_F(CurrencyTest, OneCountPerManagerSoAGemCountStopsTheGoldOne) {
    auto* m = rt.createObject("Currency")->addComponent<Tamsel::CurrencyManager>();
    m->goldText = display("Gold", "1000");
    m->gemText = display("Gem", "not a number");
    rt.frame(kFrame);
    // Ten frames are 0.2 s of a one second count, so the gem count begins while the gold text is
    // still moving.
    m->PayGold(500, 1);
    rt.runFrames(10, kFrame);
    m->GetGem(20, 0.1f);
    rt.runFrames(20, kFrame);
    const int gold = std::stoi(m->goldText->text);
    EXPECT_GT(gold, 500);
    EXPECT_LT(gold, 1000) << "left on an intermediate number";
    EXPECT_EQ(m->gemText->text, "20") << "counted from 0 when the text is not a number";

    Tamsel::EventManager::GameType.raise(true);
    rt.runFrames(20, kFrame);
    EXPECT_EQ(m->goldText->text, "500") << "the game start refreshes the gold display";
}

TEST_F(CurrencyTest, MultiBalancesPerCharacterMirroredIntoTheScoreTable) {
    auto* m = rt.createObject("Currency")->addComponent<Tamsel::CurrencyMultiManager>();
    m->WithScore = true;
    m->goldText = display("Gold", "100");
    auto* hero = &rt.createObject("Hero")->transform();
    auto* rival = &rt.createObject("Rival")->transform();
    rt.frame(kFrame);
    m->Join(hero, true);
    m->Join(rival, false);
    m->Join(rival, false);

    // Held by reference, so later reads see the updated scores. Players stand in joining order:
    // hero at 0, rival at 1.
    const auto& players = Tamsel::ScoreManager::Instance()->Players();
    ASSERT_EQ(players.size(), 2u) << "joining twice is ignored";
    EXPECT_EQ(players[1]->score, 100);

    // The rival starts at 100: paying 30 leaves 70, 80 is then refused, and an income of 5 gives
    // 75.
    EXPECT_TRUE(m->PayGold(rival, 30, 0));
    EXPECT_FALSE(m->PayGold(rival, 80, 0));
    m->GetGold(rival, 5, 0);
    EXPECT_EQ(m->GoldList().at(rival), 75);
    EXPECT_EQ(players[1]->score, 75) << "payments and income move the score alike";
    EXPECT_FALSE(m->cacheUpdate.active()) << "a rival's gold is not displayed";

    EXPECT_TRUE(m->AutoGold(hero, 40, 0));
    rt.runFrames(15, kFrame);
    EXPECT_EQ(m->goldText->text, "60");
    EXPECT_EQ(players[0]->score, 60);

    EXPECT_FALSE(m->PayGem(hero, 1, 0)) << "no gem balance is created on joining";
    auto* stranger = &rt.createObject("Stranger")->transform();
    EXPECT_FALSE(m->PayGold(stranger, 1, 0));
    m->GetGold(stranger, 10, 0);
    EXPECT_FALSE(m->GoldList().contains(stranger));
    // Three changes went through: the rival's payment and income, and the hero's payment. Joining,
    // refused payments and income for a character that never joined raise nothing.
    EXPECT_EQ(log.gold.size(), 3u);
}

// Characters that got rich and were destroyed must not leave their gold to characters made
// after them (which may live where the old ones did), and their balances must not pile up.
TEST_F(CurrencyTest, ACharacterMadeAfterOthersWereDestroyedStartsWithTheDefaultGold) {
    auto* m = rt.createObject("Currency")->addComponent<Tamsel::CurrencyMultiManager>();
    rt.frame(kFrame);
    for (int i = 0; i < 20; ++i) {
        auto* rich = &rt.createObject("Rich")->transform();
        m->Join(rich, false);
        m->GetGold(rich, 500, 0);
        rt.destroy(&rich->object());
        rt.frame(kFrame);
    }
    for (int i = 0; i < 20; ++i) {
        auto* fresh = &rt.createObject("Fresh")->transform();
        // A balance left under a reused address would show up here, before Join has run.
        EXPECT_FALSE(m->GoldList().contains(fresh));
        EXPECT_FALSE(m->PayGold(fresh, 1, 0)) << "no balance before joining";
        m->Join(fresh, false);
        EXPECT_EQ(m->GoldList().at(fresh), m->defaultGold);
        rt.destroy(&fresh->object());
        rt.frame(kFrame);
    }
    // The bound is one and not zero, which leaves room for the entry of the last destroyed
    // character.
    EXPECT_LE(m->GoldList().size(), 1u) << "balances of destroyed characters are dropped";
}

}  // namespace
