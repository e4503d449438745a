// The shipped game played headless: its levels won by their solutions, a run repeated from
// its recording, and the pieces that make autoplay steer like a player.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/anim/ik/look_at_ik.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/graph/object_path.h"
#include "engine/physics/joints/hinge_joint.h"
#include "engine/physics/rigid_body.h"
#include "game/character/player_body.h"
#include "game/obstacles/look_at_to.h"
#include "game/obstacles/obstacle_lock_door.h"
#include "game/play/autoplay.h"
#include "game/play/game_session.h"
#include "game/play/input_recording.h"
#include "game/play/level_runs.h"
#include "game/play/verification.h"
#include "toolkit/core/transform_extensions.h"
#include "toolkit/movement/input_driving.h"

using namespace play;

namespace {

// A session started on one level, with settings and analytics files of its own so that runs do not
// share progress. A failed start is recorded by EXPECT, since a constructor cannot use the ASSERT
// macros, and the test body still runs.
struct ScratchSession {
    explicit ScratchSession(int level, uint32_t seed = 7) {
        SessionSettings s;
        s.settingsFile = files.settings;
        s.analyticsFile = files.analytics;
        s.seed = seed;
        s.startLevel = level;
        session = std::make_unique<GameSession>(s);
        EXPECT_TRUE(session->start());
    }
    // Declared before the session, so destroyed after it: the session closes while its files'
    // owner still exists.
    ScratchFiles files;
    std::unique_ptr<GameSession> session;
};

}  // namespace

TEST(ShippedLevels, EverySolutionWinsItsLevel) {
    engine::ScopedLogCapture quiet;
    // The range from 0 to -1 has to cover the whole game: the row count is compared below with the
    // number of levels a session reports.
    std::vector<AttemptResult> rows = VerifyLevels(0, -1, 1);
    int count = 0;
    {
        // Opened after the verification has finished and closed at the end of the block, so that
        // two sessions never overlap. Counting the levels apart from the run makes a run that
        // stopped early show up as missing rows.
        ScratchSession probe(0);
        count = probe.session->levelCount();
    }
    ASSERT_GE(count, 3);
    ASSERT_EQ(static_cast<int>(rows.size()), count);
    for (const AttemptResult& r : rows) {
        EXPECT_TRUE(r.won) << "level " << r.level << " \"" << r.name << "\": " << r.failure;
        EXPECT_GT(r.frames, 0);
    }
    EXPECT_TRUE(AllWon(rows)) << VerificationTable(rows);
}

TEST(ShippedLevels, AWinSavesTheNextIndexAndTheReloadBuildsIt) {
    engine::ScopedLogCapture log;
    ScratchSession s(0);
    RunOptions o;
    // Starting at level 0 with 1 as the last gives two attempts in one session. The saved index
    // ends at 2, one past the last level won, while the scene count of 2 shows that no further
    // reload followed the second win.
    o.lastLevel = 1;
    std::vector<AttemptResult> got = PlayLevels(*s.session, o);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].level, 0);
    EXPECT_EQ(got[1].level, 1);
    EXPECT_TRUE(got[0].won && got[1].won);
    EXPECT_EQ(s.session->rt.settings().getInt("levelIndex"), 2);
    EXPECT_EQ(s.session->rt.sceneLoadCount(), 2);  // the first load and the reload after the win
    EXPECT_TRUE(log->contains("Analytics: Level_Start 0"));
    EXPECT_TRUE(log->contains("Analytics: Level_Start 1"));
}

TEST(ShippedLevels, AFailingSolutionNamesItsStep) {
    engine::ScopedLogCapture quiet;
    ScratchSession s(1);  // a wall stands between the spawn place and the finish
    // The run gets a pointer to this solution instead of the level's own, so the object has to
    // live until PlayLevels returns.
    Solution straight;
    SolutionStep walk;
    walk.kind = SolutionStep::Kind::Walk;
    walk.point = {-3, 6.5f};
    walk.timeout = 4;
    straight.steps = {walk};
    RunOptions o;
    o.solution = &straight;
    std::vector<AttemptResult> got = PlayLevels(*s.session, o);
    ASSERT_EQ(got.size(), 1u);
    // Running out of time is neither a win nor a loss: the level has not ended, and the saved
    // index below is still 1. The message counts steps from 1 and repeats the step's point and
    // timeout.
    EXPECT_FALSE(got[0].ended);
    EXPECT_NE(got[0].failure.find("step 1 (walk to -3, 6.5): not there after 4 s"),
              std::string::npos)
        << got[0].failure;
    EXPECT_EQ(s.session->rt.settings().getInt("levelIndex"), 1);
}

// Plays a level while recording it, takes the recording through a file, replays it unchanged, then
// replays it with one event altered. Blocks close the first two sessions before the next one
// opens.
TEST(Replay, ARecordedRunEndsTheSameWayInTheSamePlace) {
    engine::ScopedLogCapture quiet;
    InputRecording recording;
    AttemptResult first;
    {
        ScratchSession s(2, 42);
        // Seed and level are filled in here to match the session above. The replays read them back
        // from the loaded file to start their own sessions, so a mismatch would replay the input
        // against another game.
        recording.seed = 42;
        recording.level = 2;
        RunOptions o;
        o.lastLevel = 2;
        o.record = &recording;
        auto got = PlayLevels(*s.session, o);
        ASSERT_EQ(got.size(), 1u);
        // Copied out of the block because the results end with it, and the replay is compared with
        // this attempt.
        first = got[0];
    }
    ASSERT_TRUE(first.won) << first.failure;

    ScratchFiles file;
    std::string error;
    ASSERT_TRUE(recording.save(file.settings + ".input", error)) << error;
    auto loaded = InputRecording::load(file.settings + ".input", error);
    // The scratch object supplies the path, but this suffixed file is the test's own to delete.
    // That happens before the check on the load, so a failed load does not leave it behind.
    std::filesystem::remove(file.settings + ".input");
    ASSERT_TRUE(loaded) << error;
    ASSERT_EQ(loaded->frames.size(), recording.frames.size());

    // Hashes are compared before any replay, so a difference made by saving and loading is not
    // mistaken for one in the game.
    ASSERT_EQ(loaded->stateHashes, recording.stateHashes);
    EXPECT_EQ(loaded->outcome, recording.outcome);

    // Every frame's state hash matches the recording's, or the run stops there.
    {
        ScratchSession again(loaded->level, loaded->seed);
        RunOptions o;
        o.lastLevel = 2;
        o.replay = &*loaded;
        auto got = PlayLevels(*again.session, o);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_TRUE(got[0].won) << got[0].failure;
        EXPECT_EQ(got[0].frames, first.frames);
        EXPECT_EQ(got[0].finalPosition, first.finalPosition);
    }

    // An edited recording goes another way: the replay names the first frame that did.
    size_t edited = 0;
    for (size_t i = loaded->frames.size() / 2; i < loaded->frames.size() && !edited; ++i) {
        for (engine::InputEvent& e : loaded->frames[i].events) {
            if (e.type != engine::InputEvent::Type::PointerMove) continue;
            // One pointer move is shifted by 60 pixels in the loaded copy. The stored hashes stay
            // as they were, so the replay compares altered input with the state of the unaltered
            // run.
            e.pixel.x += 60;
            edited = i;
            break;
        }
    }
    ASSERT_GT(edited, 0u);
    ScratchSession again(loaded->level, loaded->seed);
    RunOptions o;
    o.lastLevel = 2;
    o.replay = &*loaded;
    auto got = PlayLevels(*again.session, o);
    ASSERT_FALSE(AllWon(got));
    ASSERT_FALSE(got.empty());
    const std::string& why = got.back().failure;
    size_t at = why.find("at frame ");
    ASSERT_NE(at, std::string::npos) << why;
    // "at frame " is nine characters long, so the number begins at offset 9, and stoul stops at
    // the first character that is not a digit.
    size_t frame = std::stoul(why.substr(at + 9));
    // Frames before the edit got the same input, so a difference reported earlier would mean that
    // the replay itself is not repeatable. Two frames are allowed for the altered move to show in
    // the state: an edit in frame 500 may be reported at 500, 501 or 502.
    EXPECT_GE(frame, edited);
    EXPECT_LE(frame, edited + 2) << why;
}

TEST(Replay, UnusableRecordingsNameTheFileAndLine) {
    ScratchFiles f;
    const std::string head = "ragdoll-input 2\nseed 3\nlevel 0\nframes 1\n";
    // Sixteen hexadecimal digits, the form in which a frame's state hash is written. The last part
    // of the test reads it back as 0xff.
    const std::string hash = "00000000000000ff";
    struct Case {
        std::string text;
        const char* where;
    } cases[] = {
        {"not a recording\n", ":1: not an input recording"},
        {"ragdoll-input 1\nseed 3\n", ":1: a recording of another version"},
        {"ragdoll-input 2\nseed 3\nlevel 0\nframes 2\n" + hash + "\n", ":6: ends before frame 1"},
        {head + "0 0\n", ":5: expected the frame's state hash"},
        {head + hash + " down -1 0x1p+3\n", ":5: expected a pointer and two finite"},
        {head + hash + " down -1 nan 3\n", ":5: expected a pointer and two finite"},
        {head + hash + " move 1 inf 3\n", ":5: expected a pointer and two finite"},
        {head + hash + " key-down Tab\n", ":5: unknown key \"Tab\""},
        {head + hash + " press Play\n", ":5: unknown event \"press\""},
        {head + hash + "\n", ":6: expected the outcome"},
        {"ragdoll-input 2\nseed -1\nlevel 0\nframes 1\n", ":2: unexpected \"seed\""},
    };
    for (const Case& c : cases) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the load reads it. Opening it again truncates the file, and no case sees the
        // text of the one before.
        std::ofstream(f.settings) << c.text;
        std::string error;
        EXPECT_FALSE(InputRecording::load(f.settings, error)) << c.text;
        EXPECT_NE(error.find(f.settings + c.where), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(InputRecording::load(f.settings + ".missing", error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);

    // Written on another system: lines end in CR LF.
    std::ofstream(f.settings, std::ios::binary)
        << "ragdoll-input 2\r\nseed 3\r\nlevel 0\r\nframes 1\r\n" + hash +
               " down -1 0x1p+3 0x1p+4 key-up Space\r\noutcome level 0 won 1 frames\r\n";
    auto crlf = InputRecording::load(f.settings, error);
    ASSERT_TRUE(crlf) << error;
    ASSERT_EQ(crlf->frames.size(), 1u);
    // Both events come from one line, where an event is followed by its arguments without a
    // separator of its own: the pointer down takes three, the key-up one. The positions are
    // hexadecimal floats, 0x1p+3 being 8 and 0x1p+4 being 16.
    EXPECT_EQ(crlf->frames[0].events.size(), 2u);
    EXPECT_EQ(crlf->stateHashes[0], 0xffu);
    // Exact equality also shows that the carriage return is gone from the end and the leading word
    // "outcome" is not part of the value.
    EXPECT_EQ(crlf->outcome, "level 0 won 1 frames");
}

TEST(Autoplay, TheStickUndoesTheCameraYaw) {
    // Whatever the camera's yaw, the driver turns the stick back onto the wanted direction.
    for (float yaw : {0.0f, 45.0f, 90.0f, 180.0f, 270.0f, 333.0f}) {
        // The directions differ in length, yet the stick has to come out with length 1. For (-3,
        // 4), of length 5, the movement expected after the round trip is (-0.6, 0.8).
        for (engine::Vec2 d : {engine::Vec2{0, 1}, engine::Vec2{1, 0}, engine::Vec2{-3, 4},
                               engine::Vec2{0.2f, -0.1f}}) {
            engine::Vec2 stick = Autoplay::StickToward(d, yaw);
            EXPECT_NEAR(glm::length(stick), 1.0f, 1e-4f);
            // The game's own conversion from stick to movement closes the loop, so a change of
            // sign or axis on one side alone fails here.
            Tamsel::PlayerCharacterInputs in =
                Tamsel::InputDriving::YawRelative(stick.x, stick.y, yaw);
            engine::Vec2 moved{in.MoveAxisRight, in.MoveAxisForward};
            engine::Vec2 want = glm::normalize(d);
            EXPECT_NEAR(moved.x, want.x, 1e-4f) << "yaw " << yaw;
            EXPECT_NEAR(moved.y, want.y, 1e-4f) << "yaw " << yaw;
        }
    }
}

// The shipped scene, templates and graphs load and run without a problem being logged.
TEST(ShippedLevels, TheMainSceneLoadsAndStartsCleanly) {
    // Capturing starts before the session is built, so problems logged while the scene loads are
    // checked along with those of the five frames.
    engine::ScopedLogCapture log;
    ScratchSession s(0);
    for (int i = 0; i < 5; ++i) s.session->frame({});
    EXPECT_TRUE(s.session->shown("StartPanel/PlayButton"));
    EXPECT_FALSE(s.session->shown("WinPanel"));
    ASSERT_NE(s.session->steered(), nullptr);
    for (const auto& line : log->lines()) {
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
        EXPECT_NE(line.level, engine::LogLevel::Warning) << line.text;
    }
}

namespace {

// Makes a solution of walk steps through the points in order, each with the full timeout to
// itself. Callers that append a wait of their own set settle back to 0.
Solution walkThrough(std::initializer_list<engine::Vec2> points, float timeout) {
    Solution s;
    for (engine::Vec2 p : points) {
        SolutionStep step;
        step.kind = SolutionStep::Kind::Walk;
        step.point = p;
        step.timeout = timeout;
        s.steps.push_back(step);
    }
    s.settle = 4;
    return s;
}

// The index of a level by its name; the game's singletons allow one session at a time, so
// the probe is gone before the caller starts its own.
int levelNamed(const std::string& name) {
    ScratchSession probe(0);
    for (int i = 0; i < probe.session->levelCount(); ++i) {
        if (probe.session->levelName(i) == name) return i;
    }
    return -1;
}

}  // namespace

TEST(ShippedLevels, TheLockDoorHoldsUntilTheLeverIsPulled) {
    engine::ScopedLogCapture quiet;
    int lever = levelNamed("Lever");
    ASSERT_GE(lever, 0);
    ScratchSession s(lever);
    // The first point lies before the door and the second beyond it. A failure that names step 2
    // proves that the player did reach the door and was held there.
    Solution straight = walkThrough({{0, -0.5f}, {0, 6.5f}}, 5);
    RunOptions o;
    o.solution = &straight;
    auto got = PlayLevels(*s.session, o);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FALSE(got[0].won);
    EXPECT_NE(got[0].failure.find("step 2 (walk to 0, 6.5)"), std::string::npos) << got[0].failure;
}

TEST(ShippedLevels, WalkingIntoAHunterLosesAndKeepsTheIndex) {
    engine::ScopedLogCapture log;
    int hunter = levelNamed("Hunter");
    ASSERT_GE(hunter, 0);
    ScratchSession s(hunter);
    Solution reckless = walkThrough({{3.5f, 2.4f}}, 8);
    RunOptions o;
    o.solution = &reckless;
    auto got = PlayLevels(*s.session, o);
    ASSERT_EQ(got.size(), 1u);
    // Ended but not won is a real loss. A walk that merely timed out would leave the level not
    // ended.
    EXPECT_TRUE(got[0].ended);
    EXPECT_FALSE(got[0].won);
    EXPECT_TRUE(s.session->shown("LosePanel"));
    EXPECT_TRUE(log->contains("Game End : <color=#FF0000>False</color>"));
    EXPECT_EQ(s.session->rt.settings().getInt("levelIndex"), hunter);

    // Retry rebuilds the same level.
    s.session->frame({});  // the panel is laid out once it has been up a frame
    ASSERT_TRUE(s.session->tap("LosePanel/RetryButton"));
    s.session->frame({});
    EXPECT_EQ(s.session->levelIndex(), hunter);
    EXPECT_TRUE(s.session->shown("StartPanel/PlayButton"));
}

TEST(ShippedLevels, TheGhostScaresTheHunterAndWalksBackIntoItsBody) {
    engine::ScopedLogCapture log;
    int ghost = levelNamed("Ghost");
    ASSERT_GE(ghost, 0);
    ScratchSession s(ghost);
    RunOptions o;
    o.lastLevel = ghost;
    auto got = PlayLevels(*s.session, o);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].won) << got[0].failure;
    // The order of the story: out of the body, the scare, back in, then standing up.
    std::vector<std::string> story{"Player Player: Alive -> Kneel", "Steering: Ghost",
                                   "Hunter Hunter: Alive -> Scare", "Hunter Hunter: Scare -> Dead",
                                   "Player Player: Kneel -> Alive", "Game End : "};
    // The position moves forward through the log and is not reset between entries, which is what
    // checks the order. An entry that is not found leaves it at the end, so the entries after it
    // are reported as well.
    size_t from = 0;
    const auto& lines = log->lines();
    for (const std::string& expected : story) {
        while (from < lines.size() && lines[from].text.find(expected) == std::string::npos) ++from;
        EXPECT_LT(from, lines.size()) << "missing or out of order: " << expected;
    }
}

namespace {

// The story lines appear in this order (other lines may come between).
void expectStory(const engine::CaptureLogSink& log, const std::vector<std::string>& story) {
    size_t from = 0;
    const auto& lines = log.lines();
    for (const std::string& expected : story) {
        while (from < lines.size() && lines[from].text.find(expected) == std::string::npos) ++from;
        EXPECT_LT(from, lines.size()) << "missing or out of order: " << expected;
    }
}

// Plays a shipped level by its own solution; the level must be won.
void winLevel(ScratchSession& s, int level) {
    RunOptions o;
    o.lastLevel = level;
    auto got = PlayLevels(*s.session, o);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].won) << got[0].failure;
}

}  // namespace

TEST(ShippedLevels, TheHammerFellsTheGuardAndIsPutDown) {
    engine::ScopedLogCapture log;
    int hammer = levelNamed("Hammer");
    ASSERT_GE(hammer, 0);
    ScratchSession s(hammer);
    winLevel(s, hammer);
    // The bash kills the guard and puts the hammer away in the same frame.
    expectStory(*log, {"Player Player: Alive -> HoldHammer", "Player Player: HoldHammer -> Alive",
                       "Game End : <color=#00FF00>True"});
    // A second search for the guard's death, apart from the first, because its order against the
    // change back to Alive within that frame is not something the test relies on.
    expectStory(*log, {"Player Player: Alive -> HoldHammer", "Hunter Guard: Alive -> Dead"});
    engine::SceneObject* tool =
        engine::graph::findObjectByPath(*s.session->ui("WinPanel"), "Hammer");
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->transform().parent(), nullptr);  // dropped, a loose body on the floor
    EXPECT_NE(tool->getComponent<engine::RigidBody>(), nullptr);
    EXPECT_LT(tool->transform().position().y, 0.5f);
}

TEST(ShippedLevels, ABodyDraggedOntoThePlateBridgesTheGap) {
    engine::ScopedLogCapture log;
    int drag = levelNamed("Drag");
    ASSERT_GE(drag, 0);
    {
        // Without the body the gap stays open: the player falls and is born again.
        ScratchSession s(drag);
        // The points lie on either side of the gap, so a failure at step 2 shows that the near
        // side was reached and the crossing was not made.
        Solution straight = walkThrough({{0, -0.5f}, {0, 6.8f}}, 6);
        RunOptions o;
        o.solution = &straight;
        auto got = PlayLevels(*s.session, o);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_FALSE(got[0].won);
        EXPECT_NE(got[0].failure.find("step 2 (walk to 0, 6.8)"), std::string::npos)
            << got[0].failure;
    }
    // Drops the lines of the failed attempt, which could otherwise satisfy parts of the story
    // expected from the winning one.
    log->clear();
    ScratchSession s(drag);
    winLevel(s, drag);
    // The guard's second change to Dead comes from Dragging: letting go of the body returns it to
    // the state it had before it was caught. The player's return to Alive has to be logged no
    // earlier than that.
    expectStory(*log, {"Hunter Guard: Alive -> Dead", "Player Player: Alive -> Catching",
                       "Hunter Guard: Dragging -> Dead", "Player Player: Catching -> Alive",
                       "Game End : <color=#00FF00>True"});
}

TEST(ShippedLevels, TheBombIsCarriedUpToTheCrackedWallAndBlowsItAway) {
    engine::ScopedLogCapture log;
    int blast = levelNamed("Blast");
    ASSERT_GE(blast, 0);
    ScratchSession s(blast);
    winLevel(s, blast);
    // Pulling the lever comes first, since the unlocked door has to appear in the log before the
    // player takes the bomb.
    expectStory(*log, {"Player Player: Alive -> OpenRocker", "Lock door Door: unlocked",
                       "Player Player: Alive -> HoldBomb", "Player Player: HoldBomb -> Alive",
                       "Game End : <color=#00FF00>True"});
    engine::SceneObject* any = s.session->ui("WinPanel");
    engine::SceneObject* wall = engine::graph::findObjectByPath(*any, "CrackedWall");
    engine::SceneObject* bomb = engine::graph::findObjectByPath(*any, "Bomb");
    ASSERT_NE(wall, nullptr);
    ASSERT_NE(bomb, nullptr);
    // Wall and bomb are switched off rather than destroyed, which is why the lookups above still
    // find them after the win.
    EXPECT_FALSE(wall->activeSelf());
    EXPECT_FALSE(bomb->activeSelf());
}

TEST(ShippedLevels, AFallOffTheFloorBringsANewPlayerThatTheOnlookerTurnsTo) {
    engine::ScopedLogCapture log;
    int gap = levelNamed("Gap");
    ASSERT_GE(gap, 0);
    ScratchSession s(gap);
    // Round the spikes, then into the hole; the new player waits at the spawn place.
    Solution fall = walkThrough({{4.2f, -3.5f}, {4.2f, -0.6f}, {4.2f, 2.5f}}, 6);
    // Keeps the run going for four seconds after the last walk, so that the fall and the new
    // player's birth can finish before the checks.
    SolutionStep stand;
    stand.kind = SolutionStep::Kind::Wait;
    stand.seconds = 4;
    fall.steps.push_back(stand);
    fall.settle = 0;
    RunOptions o;
    o.solution = &fall;
    auto got = PlayLevels(*s.session, o);
    ASSERT_EQ(got.size(), 1u);
    // Falling neither wins nor loses the level: the same attempt continues with another player.
    EXPECT_FALSE(got[0].ended);

    // Asked for after the run, because the steered player is now a different one from that at the
    // start.
    PlayerBody* reborn = s.session->steered();
    ASSERT_NE(reborn, nullptr);
    EXPECT_EQ(reborn->CurrentState(), PlayerType::Alive);
    EXPECT_LT(glm::distance(reborn->transform().position(), engine::Vec3(0, 0.05f, -6.5f)), 0.3f);
    // Two lines with the same position: one for the first player and one for its successor, both
    // taking over at the spawn place.
    EXPECT_EQ(log->count("Steering: Player at 0.00, -6.50"), 2);

    auto onlookers = s.session->rt.findAll<LookAtTo>();
    ASSERT_EQ(onlookers.size(), 1u);
    engine::LookAtIk* head = onlookers[0]->ik.get();
    ASSERT_NE(head, nullptr);
    engine::Transform* newHead =
        Tamsel::TamselExtensions::FindChildByName(reborn->transform(), "mixamorig:HeadTop_End");
    ASSERT_NE(newHead, nullptr);
    // Compares the objects themselves, so a head that still followed the fallen player would fail
    // even though both bodies have a bone of this name.
    EXPECT_EQ(head->solver.target.get(), &newHead->object());
}

// A door hinged hard against its wall could not turn: the unlocked door must swing wide open
// by itself, before anyone pushes it.
TEST(ShippedLevels, UnlockedDoorsSwingOpenOnTheirOwn) {
    engine::ScopedLogCapture quiet;
    for (const char* name : {"Lever", "Blast"}) {
        SCOPED_TRACE(name);
        int level = levelNamed(name);
        ASSERT_GE(level, 0);
        ScratchSession s(level);
        Solution pull;
        // Borrows the start of the level's own solution, with "Lever" giving the name
        // "Level_Lever". Copying stops after the first state wait, so the steps that would lead
        // through the door are left out. If no solution loads, the player just stands still and
        // the angle check below fails.
        if (auto own = LoadSolution(s.session->rt.system<engine::Assets>(),
                                    SolutionPathFor("Level_" + std::string(name)))) {
            // Up to the lever and the wait for its release.
            for (const SolutionStep& step : own->steps) {
                pull.steps.push_back(step);
                if (step.kind == SolutionStep::Kind::WaitState) break;
            }
        }
        // Two seconds without walking give the door time to swing while nobody touches it.
        SolutionStep stand;
        stand.kind = SolutionStep::Kind::Wait;
        stand.seconds = 2;
        pull.steps.push_back(stand);
        pull.settle = 0;
        RunOptions o;
        o.solution = &pull;
        // The result is not looked at because this shortened solution is not meant to win: the
        // door's angle decides the test.
        PlayLevels(*s.session, o);
        auto doors = s.session->rt.findAll<ObstacleLockDoor>();
        ASSERT_EQ(doors.size(), 1u);
        // The sign matters as well as the size: a door at -85 passes, while one at -60 or at +85
        // does not.
        EXPECT_LT(doors[0]->joint->angle(), -70);
    }
}

TEST(ShippedLevels, ARunWithoutAPlayButtonEndsWithAFailure) {
    engine::ScopedLogCapture log;
    ScratchSession s(0);
    engine::SceneObject* panel = s.session->ui("StartPanel");
    ASSERT_NE(panel, nullptr);
    // Hiding the panel hides the play button inside it, so the run has nothing to tap and must
    // give up with a failure instead of waiting forever.
    panel->setActive(false);
    auto got = PlayLevels(*s.session, {});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FALSE(got[0].won);
    EXPECT_NE(got[0].failure.find("the play button did not show"), std::string::npos);
    // The failure has to reach the log too, where the level number is put before it.
    EXPECT_TRUE(log->contains("Level 0: the play button did not show"));
}

TEST(ShippedLevels, AutoplayReachesTheGameOnlyThroughTheInputRouter) {
    engine::ScopedLogCapture log;
    ScratchSession s(0);
    // With the router disconnected autoplay still sees the button, hence "did not start" here and
    // not "did not show" as in the test above. If autoplay had another way into the game, the
    // level would start all the same.
    s.session->router.setConnected(false);
    RunOptions o;
    o.lastLevel = 0;
    auto got = PlayLevels(*s.session, o);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FALSE(got[0].won);
    EXPECT_NE(got[0].failure.find("the play button did not start the level"), std::string::npos)
        << got[0].failure;
    // The start screen is still up, which confirms that nothing reached the game.
    EXPECT_TRUE(s.session->shown("StartPanel/PlayButton"));
}
