/*
 * Drives a level controller through simulated scene loads and checks how its level list, current
 * index and clearance count change. load() replaces the previous controller with a new one while
 * one settings store stays attached to the runtime, so what LevelUp() writes is what the next load
 * starts from. Expected orders are computed with the toolkit's own Shuffle, so the tests pin the
 * seed and the input order rather than a literal permutation.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/settings_store.h"
#include "toolkit/core/collection_extensions.h"
#include "toolkit/flow/level_controller_puzzle.h"

using namespace engine;
using Tamsel::LevelControllerPuzzle;
using Tamsel::LevelItemPuzzle;

namespace {

std::vector<std::string> names(const std::vector<LevelItemPuzzle>& list) {
    std::vector<std::string> out;
    for (auto& l : list) out.push_back(l.levelname);
    return out;
}

// Seeds count up from 100 in list order, so a third entry gets 102; the build test depends on that
// number. Templates stay null.
std::vector<LevelItemPuzzle> editorList(std::initializer_list<const char*> n) {
    std::vector<LevelItemPuzzle> out;
    int seed = 100;
    for (const char* s : n) out.push_back({s, nullptr, seed++});
    return out;
}

// Records the calls in order, so a test can check both which level was handed over and that
// BeforeBuild comes ahead of GameBuild.
struct Builder : Component, Tamsel::ILevelBuild {
    void BeforeBuild(const LevelItemPuzzle& level, bool editor) override {
        calls.push_back("before " + level.levelname + (editor ? " editor" : ""));
    }
    void GameBuild(bool) override { calls.push_back("build"); }
    std::vector<std::string> calls;
};

// One store file shared by the "scene loads" of a test, like a device's.
class LevelControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side from sharing a database.
        file_ = std::filesystem::temp_directory_path() /
                ("level-controller-" + std::to_string(::getpid()) + ".db");
        std::filesystem::remove(file_);
        store_ = std::make_shared<SettingsStore>(file_);
        rt_.setSettingsStore(store_);
    }
    void TearDown() override { std::filesystem::remove(file_); }

    // A fresh scene with a controller configured as the level editor would leave it.
    LevelControllerPuzzle* load(std::vector<LevelItemPuzzle> list,
                                std::function<void(LevelControllerPuzzle&)> edit = {}) {
        // The old controller goes before the new one is created, so two are not alive at once. The
        // store is left alone and carries the progress over.
        if (current_) rt_.destroyImmediate(&current_->object());
        SceneObject* o = rt_.createObject("GameManager");
        // The batch stays open until load() returns, so the fields below are filled in before it
        // closes. Tests read the restored index and the reduced list right after load().
        Runtime::CreationBatch batch(rt_);
        auto* c = o->addComponent<LevelControllerPuzzle>();
        // With deleteAll on, the controller would wipe the store on loading and no progress could
        // pass from one load to the next. The edit callback runs last, so it can still turn it on.
        c->deleteAll = false;
        c->levelList = std::move(list);
        if (edit) edit(*c);
        current_ = c;
        return c;
    }

    Runtime rt_;
    std::filesystem::path file_;
    std::shared_ptr<SettingsStore> store_;
    LevelControllerPuzzle* current_ = nullptr;
};

}  // namespace

TEST_F(LevelControllerTest, FreshProgressStartsAtZeroInEditorOrder) {
    // A negative stored index must not be used to address the list; it comes back as 0.
    store_->setInt("levelIndex", -4);
    auto* c = load(editorList({"A", "B", "C"}));
    EXPECT_EQ(c->levelIndex, 0);
    EXPECT_FALSE(c->Clearance);
    EXPECT_EQ(names(c->levelList), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(LevelControllerPuzzle::instance.get(), c);
}

TEST_F(LevelControllerTest, FirstAndLaterClearancesDropAndReshuffleWithFixedSeeds) {
    auto edit = [](LevelControllerPuzzle& c) { c.OutLevelWhenClearance = {0, 1}; };
    const auto editor = editorList({"A", "B", "C", "D", "E", "F"});
    auto* c = load(editor, edit);
    // 5 is the last index of six entries, so LevelUp() runs off the end, which is what counts as a
    // clearance.
    c->levelIndex = 5;
    EXPECT_EQ(c->LevelUp(), 1);  // loop, skipping the first level
    // First clearance: A and C dropped, then the seed-10 shuffle.
    const std::vector<std::string> reduced{"B", "D", "E", "F"};
    EXPECT_EQ(names(c->levelList), Tamsel::TamselExtensions::Shuffle(reduced, 10));
    EXPECT_TRUE(c->Clearance);
    EXPECT_EQ(store_->getInt("Clearance"), 1);
    EXPECT_EQ(store_->getInt("levelIndex"), 1);

    // A later clearance without a scene load shuffles the current order again with seed 11.
    auto before = names(c->levelList);
    // Two of six entries were dropped, so 3 is now the last index.
    c->levelIndex = 3;
    c->LevelUp();
    EXPECT_EQ(names(c->levelList), Tamsel::TamselExtensions::Shuffle(before, 11));

    // The next scene load restores the index and shuffles the reduced editor list with 11.
    c = load(editor, edit);
    EXPECT_EQ(c->levelIndex, 1);
    EXPECT_EQ(names(c->levelList), Tamsel::TamselExtensions::Shuffle(reduced, 11));
}

TEST_F(LevelControllerTest, OutLevelsZeroOneOnABCDLeaveBAndD) {
    // A stored count of 1 makes this load behave like one after a clearance, without playing
    // through the list.
    store_->setInt("Clearance", 1);
    auto* c = load(editorList({"A", "B", "C", "D"}), [](LevelControllerPuzzle& c) {
        c.OutLevelWhenClearance = {0, 1};
        c.remixLevel = false;
    });
    // The indices apply one after another to the shrinking list: removing 0 from A, B, C, D leaves
    // B, C, D, and removing 1 from that takes C.
    EXPECT_EQ(names(c->levelList), (std::vector<std::string>{"B", "D"}));
}

TEST_F(LevelControllerTest, WithoutRemixTheFirstClearanceKeepsTheListUntilTheNextLoad) {
    auto edit = [](LevelControllerPuzzle& c) {
        c.remixLevel = false;
        c.OutLevelWhenClearance = {0};
    };
    auto* c = load(editorList({"A", "B", "C"}), edit);
    c->levelIndex = 2;
    // The clearance is stored, but with remixLevel off the list in memory is not rebuilt. A
    // disappears only when the next load finds the stored count.
    c->LevelUp();
    EXPECT_EQ(names(c->levelList), (std::vector<std::string>{"A", "B", "C"}));
    c = load(editorList({"A", "B", "C"}), edit);
    EXPECT_EQ(names(c->levelList), (std::vector<std::string>{"B", "C"}));
}

TEST_F(LevelControllerTest, LevelUpAtTheEndOfTheList) {
    struct Case {
        bool loop, passOne;
        int expected;
    };
    // Starting from index 3 of four levels: looping with passLevelOne lands on 1, looping without
    // it lands on 0, and without looping the index stays at 3. The clearance is counted in all
    // three cases.
    for (Case k : {Case{true, true, 1}, Case{true, false, 0}, Case{false, true, 3}}) {
        // Must come before load(): otherwise the previous case's clearance would be restored and
        // the count would go past 1.
        store_->deleteAll();
        auto* c = load(editorList({"A", "B", "C", "D"}), [&](LevelControllerPuzzle& c) {
            c.loopLevel = k.loop;
            c.passLevelOne = k.passOne;
            c.remixLevel = false;
        });
        c->levelIndex = 3;
        EXPECT_EQ(c->LevelUp(), k.expected) << k.loop << k.passOne;
        EXPECT_EQ(store_->getInt("Clearance"), 1);
        EXPECT_EQ(store_->getInt("levelIndex"), k.expected);
    }
}

TEST_F(LevelControllerTest, DeleteAllErasesTheStoreAndKeepsTheEditorIndex) {
    store_->setInt("levelIndex", 2);
    store_->setInt("Clearance", 1);
    auto* c = load(editorList({"A", "B", "C"}), [](LevelControllerPuzzle& c) {
        c.deleteAll = true;
        c.levelIndex = 1;
    });
    // The editor's 1 survives although the store held 2, because the erased key leaves nothing to
    // restore.
    EXPECT_EQ(c->levelIndex, 1);
    EXPECT_FALSE(c->Clearance);
    EXPECT_FALSE(store_->hasKey("levelIndex"));
}

TEST_F(LevelControllerTest, BuildCallsTheBuilderAndGuardsItsInput) {
    ScopedLogCapture log;
    // Sits on its own object, which load() does not destroy, so its calls accumulate over both
    // loads.
    auto* builder = rt_.createObject("builder")->addComponent<Builder>();
    auto* c = load({}, [&](LevelControllerPuzzle& c) { c.gameCtrl = &builder->object(); });
    c->BuildLevel();
    EXPECT_TRUE(log->contains("Put some level information"));
    EXPECT_TRUE(builder->calls.empty());

    // The last index of the list below is 2, so 7 falls back to the last entry and C is built.
    store_->setInt("levelIndex", 7);  // from a longer list
    c = load(editorList({"A", "B", "C"}),
             [&](LevelControllerPuzzle& c) { c.gameCtrl = &builder->object(); });
    c->BuildLevel();
    EXPECT_TRUE(log->contains("beyond the level list"));
    EXPECT_EQ(builder->calls, (std::vector<std::string>{"before C", "build"}));
    // C is the third entry, so its seed is 100 + 2. Equal first draws show that the build
    // restarted Rand from it.
    Tamsel::SeededRandom expected(102);
    EXPECT_EQ(c->Rand.Next(), expected.Next());  // re-seeded from the entry

    c->BuildLevelEditor();
    EXPECT_EQ(builder->calls.back(), "build");
    // Elements 0 and 1 came from BuildLevel(), so element 2 is the first call of the editor build.
    EXPECT_EQ(builder->calls[2], "before C editor");
}
