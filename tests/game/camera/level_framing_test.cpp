#include "game/camera/level_framing.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vec3;

TEST(LevelFraming, TheAimRunsAheadStaysInsideTheLevelAndMeetsTheGoal) {
    // A level 10 wide and 16 long, its goal at the far end.
    FramingInput base;
    base.levelMin = {-5, -1, -8};
    base.levelMax = {5, 2, 8};
    base.goal = Vec3(-3, 1, 7);
    base.goalRange = 4;
    base.nearMargin = 4;
    base.farMargin = 2;
    struct Case {
        const char* what;
        Vec3 player, ahead;
        bool widthFits;
        Vec3 aim;
    };
    const Case cases[] = {
        {"mid-level, running on: ahead of the player, on the level's middle line",
         {2, 0, -1},
         {0, 0, 1.5f},
         true,
         {0, 0, 0.5f}},
        {"at the spawn end: held off the near edge", {2, 0, -7}, {0, 0, 0}, true, {0, 0, -4}},
        {"past the far margin: held back", {2, 0, 5.9f}, {0, 0, 1}, true, {0, 0, 6}},
        {"too wide to fit: the aim follows the player across, inside the level",
         {-4.5f, 0, 0},
         {-2, 0, 0},
         false,
         {-5, 0, 0}},
        {"half the goal range away: the aim is the middle of player and goal",
         {-3, 0, 5},
         {0, 0, 1},
         true,
         {0, 0, 6}},
    };
    for (const Case& c : cases) {
        FramingInput in = base;
        in.player = c.player;
        in.ahead = c.ahead;
        in.widthFits = c.widthFits;
        Vec3 aim = FrameTarget(in);
        EXPECT_NEAR(aim.x, c.aim.x, 1e-4f) << c.what;
        EXPECT_NEAR(aim.y, 0, 1e-4f) << c.what;
        EXPECT_NEAR(aim.z, c.aim.z, 1e-4f) << c.what;
    }

    // Three metres from the goal: halfway between where the player is and that middle.
    FramingInput near = base;
    near.player = {-3, 0, 4};
    near.ahead = {0, 0, 0};
    near.farMargin = 0;
    EXPECT_NEAR(FrameTarget(near).z, 4.75f, 1e-4f);

    // A level shorter than both margins: the aim keeps their proportion.
    FramingInput shortLevel = base;
    shortLevel.levelMin.z = 0;
    shortLevel.levelMax.z = 3;
    shortLevel.player = {0, 0, 2};
    shortLevel.goal.reset();
    EXPECT_NEAR(FrameTarget(shortLevel).z, 2, 1e-4f);
}

TEST(LevelFraming, TheFitDistanceShowsTheWidthAcrossANarrowScreen) {
    for (float aspect : {9.0f / 16.0f, 1.0f, 16.0f / 9.0f}) {
        float d = FitDistance(10, 0.5f, 60, aspect);
        float halfWidthSeen = d * std::tan(glm::radians(30.0f)) * aspect;
        EXPECT_NEAR(halfWidthSeen, 5.5f, 1e-3f) << aspect;
    }
}

TEST(LevelFraming, TheGroundSeenAroundTheAimFollowsTheCamerasPitchAndLens) {
    // Looking down at 45 degrees with a 60 degree lens from 10 up and 10 back: the bottom edge
    // of the view points 75 degrees down, the top 15 degrees down.
    GroundView v = SeenAroundAim({0, 10, -10}, 60);
    EXPECT_NEAR(v.behind, 10 - 10 / std::tan(glm::radians(75.0f)), 1e-3f);
    EXPECT_NEAR(v.ahead, 10 / std::tan(glm::radians(15.0f)) - 10, 1e-3f);
    // Straight down: as much behind as ahead.
    GroundView down = SeenAroundAim({0, 10, 0}, 60);
    EXPECT_NEAR(down.behind, down.ahead, 1e-3f);
    EXPECT_NEAR(down.ahead, 10 * std::tan(glm::radians(30.0f)), 1e-3f);
    // A lens wider than the pitch sees to the horizon.
    EXPECT_GE(SeenAroundAim({0, 2, -10}, 60).ahead, 100);
}
