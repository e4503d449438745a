// What the shipped screens say, headless: each level's number and goal, the win card after a
// level and the ending after the last one.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/play/game_session.h"
#include "game/play/level_runs.h"
#include "game/play/verification.h"

using namespace play;

namespace {

// Boots a whole game session at one level (counted from 0) on files of its own, and reads the
// screens through scene paths. EXPECT is used since ASSERT returns from the function, which a
// constructor does not allow, so a failed start is recorded and the code runs on.
struct Scratch {
    explicit Scratch(int level) {
        SessionSettings s;
        s.settingsFile = files.settings;
        s.analyticsFile = files.analytics;
        s.startLevel = level;
        session = std::make_unique<GameSession>(s);
        EXPECT_TRUE(session->start());
        session->rt.runFrames(2, kFrameTime);
    }
    // A missing object and an object without a Text both give a string naming the path, so a
    // failed label comparison prints the path instead of dereferencing null.
    std::string text(const char* path) {
        engine::SceneObject* o = session->ui(path);
        auto* t = o ? o->getComponent<engine::ui::Text>() : nullptr;
        return t ? t->text : "(no text at " + std::string(path) + ")";
    }
    // Declared before the session, so it is built first and destroyed last: the session ends while
    // its files object still exists.
    ScratchFiles files;
    std::unique_ptr<GameSession> session;
};

}  // namespace

TEST(ShippedScreens, EveryLevelShowsItsNumberAndAOneLineGoal) {
    engine::ScopedLogCapture quiet;
    // The temporary dies at the end of this statement, so this session is gone before the loop
    // starts its own.
    const int count = Scratch(0).session->levelCount();
    ASSERT_GE(count, 13);
    for (int level = 0; level < count; ++level) {
        Scratch s(level);
        // Levels count from 0 and labels from 1: level 12 must read "Level 13".
        std::string number = "Level " + std::to_string(level + 1);
        EXPECT_EQ(s.text("Hud/LevelLabel"), number);
        EXPECT_EQ(s.text("StartPanel/LevelPill/LevelHint"), number);
        std::string goal = s.text("Hud/GoalPanel/GoalText");
        EXPECT_GE(goal.size(), 10u) << s.session->levelName(level) << " says no goal";
        EXPECT_EQ(goal.find('\n'), std::string::npos) << goal;
    }
}

TEST(ShippedScreens, WinningTheLastLevelShowsTheEndingAndAnyOtherAClearedLevel) {
    engine::ScopedLogCapture quiet;
    const int last = Scratch(0).session->levelCount() - 1;
    struct Case {
        int level;
        const char* title;
        const char* button;
    };
    for (const Case& c :
         {Case{last, "Table cleared!", "Play on"}, Case{0, "Level 1 cleared!", "Next"}}) {
        Scratch s(c.level);
        RunOptions o;
        // The session starts at this same level, so exactly one run is expected back.
        o.lastLevel = c.level;
        auto got = PlayLevels(*s.session, o);
        // Must stop the test here, since got[0] is read next.
        ASSERT_EQ(got.size(), 1u);
        ASSERT_TRUE(got[0].won) << got[0].failure;
        EXPECT_EQ(s.text("WinPanel/Card/Title"), c.title);
        EXPECT_EQ(s.text("WinPanel/NextButton/Label"), c.button);
        EXPECT_FALSE(s.session->shown("Hud"));
    }
}
