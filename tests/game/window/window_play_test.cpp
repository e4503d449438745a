// Every flow a player has, in a window, driven only by SDL events in the window's queue.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/input/on_screen_joystick.h"
#include "engine/render/render_system.h"
#include "game/character/player_body.h"
#include "game/play/solution.h"
#include "tests/game/window/window_game.h"
#include "toolkit/flow/level_controller_puzzle.h"

using namespace windowtest;
using engine::InputEvent;
using engine::Key;
using engine::Vec2;

namespace {

// Makes one walk step for each point, in the order given. The timeout holds for each step by
// itself, not for the whole walk.
play::Solution walkThrough(std::initializer_list<Vec2> points, float timeout) {
    play::Solution s;
    for (Vec2 p : points) {
        play::SolutionStep step;
        step.kind = play::SolutionStep::Kind::Walk;
        step.point = p;
        step.timeout = timeout;
        s.steps.push_back(step);
    }
    s.settle = 4;
    return s;
}

// The rows of the picture from `from` (a fraction of its height, from the top) down: the
// level below the screens' texts and buttons.
engine::Image lowerPart(const engine::Image& picture, float from) {
    // With 640 rows and 0.65, the copy starts at row 416 and keeps 224 rows.
    int top = static_cast<int>(float(picture.height) * from);
    engine::Image part(picture.width, picture.height - top);
    // Rows lie one after another with four values a pixel, so skipping top * width * 4 values
    // drops whole rows and one copy takes the rest.
    std::copy(picture.pixels.begin() + ptrdiff_t(top) * picture.width * 4, picture.pixels.end(),
              part.pixels.begin());
    return part;
}

// The place on the ground, x and z. Height is left out, so a hop or a drop alone does not count as
// distance walked.
Vec2 where(PlayerBody* p) {
    engine::Vec3 at = p->transform().position();
    return {at.x, at.z};
}

}  // namespace

TEST(WindowPlay, ClickingPlayStartsTheLevel) {
    engine::ScopedLogCapture log;
    OPEN_WINDOW_GAME(game, 0);
    game.frames(3);
    ASSERT_TRUE(game.session().shown("StartPanel/PlayButton"));
    engine::ui::Box button = game.boxOf("StartPanel/PlayButton");
    engine::Image title = game.picture();
    // What lies behind the button: the same frame with the start panel hidden.
    engine::SceneObject* panel = game.session().ui("StartPanel");
    // No frame runs between the two pictures, so the level stands still and the panel is the one
    // thing that differs.
    panel->setActive(false);
    engine::Image behind = game.picture();
    panel->setActive(true);
    const int drawn = Changed(title, behind, button);
    EXPECT_GT(drawn, 200) << "the play button is drawn over the level";

    // A press beside the button does nothing; one on it starts the level.
    game.push(InputEvent::pointerDown(InputEvent::kMouse, {5, 5}));
    // Press and release wait in the queue together, and the one frame below takes both.
    game.push(InputEvent::pointerUp(InputEvent::kMouse, {5, 5}));
    game.frames(1);
    EXPECT_TRUE(game.session().shown("StartPanel"));
    ASSERT_TRUE(game.tap("StartPanel/PlayButton"));
    EXPECT_FALSE(game.session().shown("StartPanel"));
    EXPECT_TRUE(log->contains("Analytics: Level_Start 0"));
    // The level has started by now, so the picture need not match the one behind the panel
    // exactly; up to a quarter of the button's pixels may still differ.
    EXPECT_LT(Changed(game.picture(), behind, button), drawn / 4) << "the button has gone";
}

TEST(WindowPlay, TouchingPlayAndDraggingAFingerSteers) {
    engine::ScopedLogCapture log;
    OPEN_WINDOW_GAME(game, 0);
    game.frames(3);
    const int64_t finger = 5;
    ASSERT_TRUE(game.tap("StartPanel/PlayButton", finger));
    ASSERT_FALSE(game.session().shown("StartPanel"));
    PlayerBody* player = game.session().steered();
    ASSERT_NE(player, nullptr);
    Vec2 from = where(player);
    engine::Image before = game.picture();

    // Thumb down on the lower half, drag up: the stick leans forward and the figure walks.
    Vec2 home = play::Gestures::StickHome(game.rt());
    game.push(InputEvent::pointerDown(finger, home));
    // Screen y grows downwards, so -80 is a drag up.
    game.push(InputEvent::pointerMove(finger, home + Vec2(0, -80)));
    // The first of these frames takes the press and the drag. The finger then stays down with no
    // further events, and the stick has to hold its lean for the rest.
    game.frames(40);
    auto* stick = game.rt().findAll<engine::OnScreenJoystick>().front();
    EXPECT_TRUE(stick->pressed());
    EXPECT_GE(game.rt().system<engine::RenderSystem>().lastFrameStats().overlayDrawCalls, 1)
        << "the stick is drawn under the thumb";
    game.push(InputEvent::pointerUp(finger, home + Vec2(0, -80)));
    // The release is only queued until this frame takes it, so the stick still counts as pressed
    // before it.
    game.frames(1);
    EXPECT_FALSE(stick->pressed());
    EXPECT_GT(glm::distance(where(player), from), 1.0f);
    EXPECT_GT(Changed(before, game.picture()), 500) << "the picture follows the walk";
}

TEST(WindowPlay, ReturnStartsTheLevelAndTheKeysSteer) {
    engine::ScopedLogCapture log;
    OPEN_WINDOW_GAME(game, 0);
    game.frames(3);
    game.push(InputEvent::keyDown(Key::Return));
    // Down and up arrive within one frame, so a quick key press must not be lost.
    game.push(InputEvent::keyUp(Key::Return));
    game.frames(1);
    ASSERT_FALSE(game.session().shown("StartPanel"));
    PlayerBody* player = game.session().steered();
    ASSERT_NE(player, nullptr);
    Vec2 from = where(player);
    game.push(InputEvent::keyDown(Key::W));
    // W counts as held for all these frames because its release is pushed after them.
    game.frames(40);
    game.push(InputEvent::keyUp(Key::W));
    game.frames(1);
    EXPECT_GT(glm::distance(where(player), from), 1.0f);
    EXPECT_EQ(game.rt().findAll<engine::OnScreenJoystick>().front()->Direction(), Vec2(0, 0));
}

TEST(WindowPlay, TheFirstLevelIsWonWithTheMouseAndNextStartsTheSecond) {
    engine::ScopedLogCapture log;
    OPEN_WINDOW_GAME(game, 0);
    play::RunOptions o;
    // Levels count from 0, so this run plays levels 0 and 1 and gives two results.
    o.lastLevel = 1;
    bool panelDrawn = false;
    // The picture is taken inside the callback because the run goes straight on to level 1, and
    // the first level's panel is no longer there to see once play returns.
    o.attemptEnded = [&](const play::AttemptResult& r) {
        if (r.level == 0) panelDrawn = InkIn(game.picture(), game.boxOf("WinPanel")) > 100;
    };
    auto got = game.play(o);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(got[0].won) << got[0].failure;
    EXPECT_TRUE(got[1].won) << got[1].failure;
    EXPECT_TRUE(panelDrawn) << "the win panel is on screen";
    EXPECT_EQ(got[1].level, 1);
    // Winning level 1 has already moved the session on to the next index.
    EXPECT_EQ(game.session().levelIndex(), 2);
}

TEST(WindowPlay, CaughtByAHunterThenRetryRebuildsTheLevel) {
    engine::ScopedLogCapture log;
    int hunter = LevelNamed("Hunter");
    ASSERT_GE(hunter, 0);
    OPEN_WINDOW_GAME(game, hunter);
    // One walk straight to a point in place of the level's own solution, with 8 seconds to get
    // there.
    play::Solution reckless = walkThrough({{3.5f, 2.4f}}, 8);
    play::RunOptions o;
    o.solution = &reckless;
    auto got = game.play(o);
    ASSERT_EQ(got.size(), 1u);
    // Both parts are needed: an attempt that merely runs out of steps is not won either, but it
    // has not ended.
    EXPECT_TRUE(got[0].ended && !got[0].won);
    ASSERT_TRUE(game.session().shown("LosePanel"));
    EXPECT_GT(InkIn(game.picture(), game.boxOf("LosePanel")), 100);

    game.frames(2);
    ASSERT_TRUE(game.tap("LosePanel/RetryButton"));
    game.frames(2);
    // A loss keeps the index where it was, so the same level comes back behind its title.
    EXPECT_EQ(game.session().levelIndex(), hunter);
    EXPECT_TRUE(game.session().shown("StartPanel/PlayButton"));
    EXPECT_FALSE(game.session().shown("LosePanel"));
}

TEST(WindowPlay, AFallIntoTheHoleBringsTheFigureBackToTheStart) {
    engine::ScopedLogCapture log;
    int gap = LevelNamed("Gap");
    ASSERT_GE(gap, 0);
    OPEN_WINDOW_GAME(game, gap);
    game.frames(40);  // the camera settles on the figure at the spawn place
    engine::Image atStart = game.picture();
    play::Solution fall = walkThrough({{4.2f, -3.5f}, {4.2f, -0.6f}, {4.2f, 2.5f}}, 6);
    play::SolutionStep stand;
    stand.kind = play::SolutionStep::Kind::Wait;
    stand.seconds = 4;
    // The wait follows the walks and gives the figure time to be put back and the camera time to
    // return to it before the last picture.
    fall.steps.push_back(stand);
    // The wait above already does this work, so no settling time is added.
    fall.settle = 0;
    play::RunOptions o;
    o.solution = &fall;
    auto got = game.play(o);
    ASSERT_EQ(got.size(), 1u);
    // A fall neither wins nor loses the level; the attempt just runs out of steps.
    EXPECT_FALSE(got[0].ended);
    // Asked for after the run, since the fall replaces the figure and a pointer taken earlier
    // would be to the old one.
    PlayerBody* reborn = game.session().steered();
    ASSERT_NE(reborn, nullptr);
    EXPECT_LT(glm::distance(where(reborn), Vec2(0, -6.5f)), 0.3f);
    // Logged once for the first figure and once for the one that replaces it.
    EXPECT_EQ(log->count("Steering: Player at 0.00, -6.50"), 2);
    // The camera has come back with the new figure: the level below the screens' texts (the
    // title then, the HUD now) is the picture at the start.
    engine::Image before = lowerPart(atStart, 0.65f), now = lowerPart(game.picture(), 0.65f);
    // A tenth may differ: of 360 by 224 pixels, fewer than 8064.
    EXPECT_LT(Changed(before, now), now.width * now.height / 10);
}

TEST(WindowPlay, EscapeOpensThePauseMenuWhereTimeStandsStill) {
    engine::ScopedLogCapture log;
    OPEN_WINDOW_GAME(game, 0);
    game.frames(3);
    ASSERT_TRUE(game.tap("StartPanel/PlayButton"));
    game.frames(2);
    game.push(InputEvent::keyDown(Key::Escape));
    game.push(InputEvent::keyUp(Key::Escape));
    game.frames(1);
    EXPECT_TRUE(game.session().shown("PausePanel/ResumeButton"));
    EXPECT_FALSE(game.loop().paused()) << "the menu is drawn and answers; only game time stops";
    EXPECT_TRUE(log->contains("Game paused"));
    // Steering under the menu moves nothing: the press lands on the menu, and time stands.
    double time = game.rt().time().time;
    Vec2 at = where(game.session().steered());
    Vec2 home = play::Gestures::StickHome(game.rt());
    game.push(InputEvent::pointerDown(InputEvent::kMouse, home));
    game.push(InputEvent::pointerMove(InputEvent::kMouse, home + Vec2(0, -80)));
    game.frames(10);
    // Compared exactly, since stopped time must not creep forward even by a fraction of a frame.
    EXPECT_EQ(game.rt().time().time, time);
    EXPECT_EQ(where(game.session().steered()), at);
    // The pointer is let go before the menu closes, so that no held press steers the figure when
    // time runs again.
    game.push(InputEvent::pointerUp(InputEvent::kMouse, home + Vec2(0, -80)));

    game.push(InputEvent::keyDown(Key::Escape));
    game.push(InputEvent::keyUp(Key::Escape));
    // The first frame takes the key, and the others give game time room to move on.
    game.frames(5);
    EXPECT_FALSE(game.session().shown("PausePanel"));
    EXPECT_GT(game.rt().time().time, time);
    EXPECT_TRUE(log->contains("Game resumed"));
}

TEST(WindowPlay, AfterTheLastLevelTheTableGoesOnReshuffled) {
    engine::ScopedLogCapture log;
    const int last = LevelNamed("Blast");
    ASSERT_GT(last, 0);
    OPEN_WINDOW_GAME(game, last);
    // The level is found by name, so a level added after it in the table fails here and not in the
    // checks below.
    ASSERT_EQ(last, game.session().levelCount() - 1) << "the last level of the table";
    play::RunOptions o;
    // A count of wins is used and not a last level, because the index falls back to 1 after the
    // table's end.
    o.levelsToWin = 2;  // the last level, then whatever comes after it
    auto got = game.play(o);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].level, last);
    EXPECT_TRUE(got[0].won) << got[0].failure;
    EXPECT_TRUE(got[1].won) << got[1].failure;
    // The table is cleared once and goes on at the second level of the reshuffled list.
    EXPECT_EQ(got[1].level, 1);
    EXPECT_EQ(game.rt().settings().getInt("Clearance"), 1);
    // The saved index is the level to play next, one past the level 1 just won.
    EXPECT_EQ(game.rt().settings().getInt("levelIndex"), 2);
    EXPECT_GT(InkIn(game.picture(), game.boxOf("WinPanel")), 100) << "its win is on screen";
}
