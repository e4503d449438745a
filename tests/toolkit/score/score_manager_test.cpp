/*
 * Checks the score table both directly and through the ScoreManagerEx helpers, which act on the
 * same shared instance. The table raises one event when a score or stop state changes and another
 * when characters join or leave. Announcements counts both, which lets the tests prove that
 * refused or ignored calls raise nothing.
 */
#include "toolkit/score/score_manager.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "toolkit/flow/event_manager.h"
#include "toolkit/score/score_manager_ex.h"

using namespace engine;
using Tamsel::EventManager;
using Tamsel::PlayerScore;
using Tamsel::ScoreManager;
using Tamsel::ScoreManagerEx;

namespace {

// Counts the table's announcements while it lives.
struct Announcements : Component {
    int scores = 0, players = 0;
    void onCreate() override {
        EventManager::ScoreChange.add([this] { ++scores; }, this);
        EventManager::ScorePlayerChange.add([this] { ++players; }, this);
    }
};

struct ScoreTable : ::testing::Test {
    // Declared first because members are initialised in order and heard creates its object in this
    // runtime.
    Runtime rt;
    ScoreManager* table = ScoreManager::Instance();
    Announcements* heard = rt.createObject("Ears")->addComponent<Announcements>();
    Transform* character(const char* name) { return &rt.createObject(name)->transform(); }
    std::vector<std::string> order() {
        std::vector<std::string> out;
        for (PlayerScore* e : table->TopList()) out.emplace_back(e->player->object().name());
        return out;
    }
};

}  // namespace

TEST_F(ScoreTable, JoinOnceThenTopListOrdersByScoreWithTiesInJoiningOrder) {
    Transform *a = character("A"), *b = character("B"), *c = character("C");
    EXPECT_TRUE(table->Join(a, false, {1, 0, 0, 1}, 10));
    EXPECT_TRUE(table->Join(b, false, {1, 0, 0, 1}, 10));
    EXPECT_TRUE(table->Join(c, true, {0, 0, 1, 1}, 12));
    EXPECT_EQ(heard->players, 3);
    // A already has an entry, so neither the new score of 99 nor the protagonist flag may replace
    // what it holds.
    EXPECT_FALSE(table->Join(a, true, {0, 0, 0, 1}, 99));
    EXPECT_EQ(heard->players, 3) << "a refused join raises nothing";
    EXPECT_EQ(table->Players().size(), 3u);

    EXPECT_EQ(order(), (std::vector<std::string>{"C", "A", "B"}));
    table->AddScore(b, 3);
    table->SubScore(c, 1);
    // B now has 10 + 3 = 13, C has 12 - 1 = 11 and A still has 10.
    EXPECT_EQ(order(), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(heard->scores, 2);

    PlayerScore* me = nullptr;
    // Rankings count from 0, so second place is 1.
    EXPECT_EQ(table->GetPlayerRanking(me), 1);
    EXPECT_EQ(me, ScoreManagerEx::Find(table->Players(), c));

    EXPECT_TRUE(table->Exit(c));
    EXPECT_FALSE(table->Exit(c));
    EXPECT_EQ(heard->players, 4);
    // C was the protagonist. With no such entry left the ranking is -1 and the out parameter is
    // reset to null.
    EXPECT_EQ(table->GetPlayerRanking(me), -1);
    EXPECT_EQ(me, nullptr);
}

TEST_F(ScoreTable, StoppedEntryKeepsItsScoreUntilResumed) {
    Transform* a = character("A");
    ScoreManagerEx::JoinScore(a, true, {0, 0, 1, 1}, 5);
    ScoreManagerEx::IsStopScore(a, true);
    EXPECT_EQ(heard->scores, 1);
    ScoreManagerEx::AddScore(a, 10);
    ScoreManagerEx::SubScore(a, 20);
    EXPECT_EQ(heard->scores, 1) << "ignored changes raise nothing";
    PlayerScore* entry = ScoreManagerEx::FindPlayer(table->Players());
    EXPECT_EQ(entry->score, 5);
    ScoreManagerEx::IsStopScore(a, true);
    ScoreManagerEx::IsStopScore(a, false);
    // Each call that stops the entry counts, even though it was already stopped the second time.
    EXPECT_EQ(entry->deadTimes, 2);
    ScoreManagerEx::SubScore(a, 20);
    EXPECT_EQ(entry->score, -15) << "scores may go below zero";
    // Three stop or resume calls and one accepted score change make four.
    EXPECT_EQ(heard->scores, 4);

    // Nobody, and characters without an entry, change nothing.
    ScoreManagerEx::AddScore(nullptr, 1);
    ScoreManagerEx::IsStopScore(character("Stranger"), true);
    EXPECT_EQ(heard->scores, 4);
}

TEST_F(ScoreTable, EntryOfADestroyedCharacterIsNeverFound) {
    Transform* a = character("A");
    table->Join(a, false, {1, 0, 0, 1}, 1);
    rt.destroyImmediate(&a->object());
    // The entry's character is gone, and a search for null must not match that emptied reference.
    EXPECT_EQ(ScoreManagerEx::Find(table->Players(), nullptr), nullptr);
    EXPECT_TRUE(table->Join(character("A"), false, {1, 0, 0, 1}, 1));
}
