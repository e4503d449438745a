// A level plays the same whether it is played alone or after others in one process, so the
// soak and the single-level runs prove the same thing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/play/game_session.h"
#include "game/play/level_runs.h"
#include "game/play/verification.h"
#include "toolkit/flow/level_controller_puzzle.h"

using namespace play;

namespace {

std::vector<AttemptResult> playFrom(int first, int last, uint32_t seed) {
    ScratchFiles files;
    SessionSettings s;
    s.settingsFile = files.settings;
    s.analyticsFile = files.analytics;
    s.seed = seed;
    s.startLevel = first;
    GameSession session(s);
    EXPECT_TRUE(session.start());
    RunOptions run;
    run.lastLevel = last;
    run.story = false;
    return PlayLevels(session, run);
}

}  // namespace

TEST(LevelIndependence, ALevelAfterOthersPlaysAsItDoesAlone) {
    engine::ScopedLogCapture quiet;
    // The hammer level is the one whose bodies showed what earlier levels left behind.
    const std::vector<AttemptResult> after = playFrom(2, 4, 3);
    const std::vector<AttemptResult> alone = playFrom(4, 4, 3);
    ASSERT_EQ(after.size(), 3u);
    ASSERT_EQ(alone.size(), 1u);
    const AttemptResult& a = after.back();
    const AttemptResult& b = alone.front();
    EXPECT_EQ(a.level, 4);
    EXPECT_TRUE(a.won && b.won);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.finalPosition, b.finalPosition);
}

TEST(LevelIndependence, EachBuildStartsTheEngineGeneratorAfresh) {
    engine::ScopedLogCapture quiet;
    ScratchFiles files;
    SessionSettings s;
    s.settingsFile = files.settings;
    s.analyticsFile = files.analytics;
    s.seed = 11;
    GameSession session(s);
    ASSERT_TRUE(session.start());
    Tamsel::LevelControllerPuzzle* levels = session.levels();
    ASSERT_TRUE(levels);
    levels->BuildLevel();
    const float first = engine::Random::value();
    // Whatever drew from it in between, the next build of the level draws the same.
    for (int i = 0; i < 17; ++i) engine::Random::value();
    levels->BuildLevel();
    EXPECT_EQ(engine::Random::value(), first);
    // And the seed decides it.
    engine::Random::seed(12);
    levels->BuildLevel();
    EXPECT_NE(engine::Random::value(), first);
}
