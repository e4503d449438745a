// What a person hears and sees in the shipped levels: the sounds of each mechanic as its
// solution plays it, the player's sound and shake switches, the blast, and the finish that
// only the player's character can reach for a win.
#include "game/fx/game_feel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/anim/puppet/puppet.h"
#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/motor/character_motor.h"
#include "engine/particles/particle_system.h"
#include "game/character/character_marks.h"
#include "game/character/player_body.h"
#include "game/fx/game_cue.h"
#include "game/obstacles/blast.h"
#include "game/play/game_session.h"
#include "game/play/gestures.h"
#include "game/play/level_runs.h"
#include "game/play/verification.h"
#include "toolkit/flow/event_manager.h"
#include "toolkit/props/final_part.h"
#include "toolkit/services/audio_setting.h"

using namespace play;

namespace {

// Runs a whole game from the given start level. The settings and analytics go to scratch files
// held by the session, so one test's switches do not leak into the next, and the fixed seed gives
// each run the same seed value.
struct Session {
    explicit Session(int level) {
        SessionSettings s;
        s.settingsFile = files.settings;
        s.analyticsFile = files.analytics;
        s.seed = 3;
        s.startLevel = level;
        game = std::make_unique<GameSession>(s);
        EXPECT_TRUE(game->start());
    }
    engine::AudioSystem& audio() { return game->rt.system<engine::AudioSystem>(); }
    // The set drops repeats and times: it answers whether a clip was played at all, not how often
    // or when. Tests that need one particular sound go through played() themselves.
    std::set<std::string> heard() {
        std::set<std::string> names;
        for (const engine::OneShotSound& s : audio().played()) names.insert(s.clip->name());
        return names;
    }
    // Presses play and runs until the level is under way.
    void begin() {
        for (int i = 0; i < 5; ++i) game->frame({});
        // A fatal assertion in a helper returns from the helper only. If the tap fails, the
        // remaining frames are skipped but the calling test carries on.
        ASSERT_TRUE(game->tap("StartPanel/PlayButton"));
        for (int i = 0; i < 10; ++i) game->frame({});
    }
    // A hunter placed at this offset from the Blast level's barrel.
    PlayerBody* hunterByTheBlast(const engine::Vec3& offset) {
        engine::Runtime& rt = game->rt;
        auto* blast = rt.findFirst<Blast>();
        auto hunter = rt.system<engine::Assets>().loadTemplate("templates/hunter.json");
        // Callers have to check for null, which comes back when the running level has no Blast or
        // the hunter template does not load.
        if (!blast || !hunter) return nullptr;
        engine::SceneObject* o = hunter->instantiate(rt, blast->transform().position() + offset,
                                                     engine::Quat(1, 0, 0, 0));
        return o->getComponentsInChildren<PlayerBody>().front();
    }
    // Declared before the game because members are destroyed in reverse order: the game goes
    // first, while the scratch files it was given still exist.
    ScratchFiles files;
    std::unique_ptr<GameSession> game;
};

// Puts a space after each name, in the set's sorted order, for use in failure messages.
std::string Join(const std::set<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += n + " ";
    return out;
}

}  // namespace

TEST(LevelFeel, EveryMechanicIsHeardAsItsSolutionPlaysIt) {
    engine::ScopedLogCapture quiet;
    // Lists the clips that must be among those heard. A level may play others as well without
    // failing, apart from "lose", which is checked separately for each case.
    struct Case {
        int level;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {0, {"click", "footstep", "win", "sparkle"}},  // Walk
        {3, {"lever", "door"}},                        // Lever
        {4, {"hammer", "death"}},                      // Hammer
        {5, {"bash", "death", "catch", "drop"}},       // Drag
        {7, {"kneel", "ghost", "scare"}},              // Ghost
        {12, {"lever", "door", "explosion"}},          // Blast
    };
    for (const Case& c : cases) {
        // A new session for each case starts with no sounds of its own, so a lever heard in level
        // 3 cannot satisfy the case for level 12.
        Session s(c.level);
        RunOptions o;
        // The last level equals the start level, so exactly one attempt is expected. The size is
        // asserted before got[0] is read.
        o.lastLevel = c.level;
        std::vector<AttemptResult> got = PlayLevels(*s.game, o);
        ASSERT_EQ(got.size(), 1u) << "level " << c.level;
        ASSERT_TRUE(got[0].won) << "level " << c.level << ": " << got[0].failure;
        std::set<std::string> heard = s.heard();
        for (const std::string& name : c.heard)
            EXPECT_TRUE(heard.count(name))
                << "level " << c.level << " never played " << name << "; heard: " << Join(heard);
        EXPECT_FALSE(heard.count("lose")) << "level " << c.level;
    }
}

TEST(LevelFeel, TheSoundSwitchSilencesTheGameAtOnceAndIsKept) {
    engine::ScopedLogCapture quiet;
    Session s(0);
    // Written straight to the settings store before the first level is played, so level 0 has to
    // run in silence from its first click.
    s.game->rt.settings().setInt(Tamsel::AudioSetting::kSoundKey, 0);
    RunOptions o;
    o.lastLevel = 1;
    // Turned back on between the two levels, without a restart.
    o.attemptEnded = [&](const AttemptResult& r) {
        // Runs between the attempts, while PlayLevels is still going. At the end of level 0
        // nothing may have been played yet; the switch is then turned on, so the footsteps found
        // after the run can only come from level 1.
        if (r.level == 0) {
            EXPECT_TRUE(s.audio().played().empty()) << Join(s.heard());
            Tamsel::AudioSetting::SoundOn(true);
        }
    };
    std::vector<AttemptResult> got = PlayLevels(*s.game, o);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(s.heard().count("footstep")) << Join(s.heard());
    // SoundOn(true) must have replaced the 0 written at the start under the same key.
    EXPECT_EQ(s.game->rt.settings().getInt(Tamsel::AudioSetting::kSoundKey), 1);
}

TEST(LevelFeel, TheBlastFlingsHuntersNearItShakesTheViewAndFillsTheAirWithDebris) {
    engine::ScopedLogCapture quiet;
    Session s(12);
    s.begin();
    engine::Runtime& rt = s.game->rt;
    auto* blast = rt.findFirst<Blast>();
    ASSERT_NE(blast, nullptr);
    // A copy taken before the explosion, so the later checks on particles compare with a fixed
    // point and do not need the barrel any more.
    const engine::Vec3 at = blast->transform().position();
    // The two offsets fall on either side of the blast's reach: the first is about 2.1 units from
    // the barrel (the root of 1.5² + 1² + 1²), the second about 5.7.
    PlayerBody* hit = s.hunterByTheBlast(engine::Vec3(1.5f, -1, 1));
    PlayerBody* spared = s.hunterByTheBlast(engine::Vec3(4, -1, 4));
    ASSERT_TRUE(hit && spared);
    for (int i = 0; i < 10; ++i) s.game->frame({});
    PlayerBody* player = s.game->steered();
    ASSERT_NE(player, nullptr);

    // Called directly, without playing the level up to it. A single frame later the deaths, the
    // fling, the shake, the debris and the sound must all be there.
    blast->Explode();
    s.game->frame({});
    EXPECT_EQ(hit->CurrentState(), PlayerType::Dead);
    EXPECT_NE(spared->CurrentState(), PlayerType::Dead);
    EXPECT_NE(player->CurrentState(), PlayerType::Dead);
    // Thrown away from the blast and up.
    engine::RigidBody* hips = hit->puppet->muscles().front().rigidBody();
    ASSERT_NE(hips, nullptr);
    engine::Vec3 v = hips->velocity();
    // The dot product with the hunter's own horizontal offset is positive when the hips move away
    // from the barrel. Height is left out here because the upward part has its own check.
    EXPECT_GT(glm::dot(engine::Vec3(v.x, 0, v.z), engine::Vec3(1.5f, 0, 1)), 0)
        << v.x << " " << v.z;
    EXPECT_GT(v.y, 0.5f);

    auto* camera = rt.findFirst<engine::VirtualCamera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->Shaking());
    int particles = 0;
    // Only systems within 0.01 of the barrel's place count, so that other effects in the level
    // cannot make up the number.
    for (engine::ParticleSystem* p : rt.findAll<engine::ParticleSystem>())
        if (glm::distance(p->transform().position(), at) < 0.01f) particles += p->particleCount();
    EXPECT_GT(particles, 50);
    EXPECT_TRUE(s.heard().count("explosion"));

    // The effect clears itself away, and the shake ends.
    for (int i = 0; i < 200; ++i) s.game->frame({});
    EXPECT_FALSE(camera->Shaking());
    // Passes when the effect's systems are gone. Any system still at the barrel's place fails, and
    // its object's name is printed.
    for (engine::ParticleSystem* p : rt.findAll<engine::ParticleSystem>())
        EXPECT_GT(glm::distance(p->transform().position(), at), 0.01f) << p->object().name();
}

TEST(LevelFeel, WithTheShakeSwitchedOffTheViewStaysStill) {
    engine::ScopedLogCapture quiet;
    Session s(12);
    s.begin();
    // The switch is read from the settings when the cue is played, so changing it in the middle of
    // a level is enough.
    s.game->rt.settings().setInt(GameFeel::kShakeKey, 0);
    GameFeel::Play(GameCue::Blast, {0, 0, 0});
    EXPECT_FALSE(s.game->rt.findFirst<engine::VirtualCamera>()->Shaking());
    // The same cue with the switch on must shake the same camera. Without this half, the test
    // would also pass if the cue never shook anything.
    s.game->rt.settings().setInt(GameFeel::kShakeKey, 1);
    GameFeel::Play(GameCue::Blast, {0, 0, 0});
    EXPECT_TRUE(s.game->rt.findFirst<engine::VirtualCamera>()->Shaking());
}

TEST(LevelFeel, AHunterEnteringTheFinishDoesNotWinButThePlayerDoes) {
    engine::ScopedLogCapture quiet;
    Session s(0);
    s.begin();
    engine::Runtime& rt = s.game->rt;
    // Counts wins only; a reported failure adds nothing. The listener holds a reference to this
    // local, so it must not be called after the test body ends.
    int wins = 0;
    // An empty component, needed only as the owner that the subscription is registered with.
    struct Listener : engine::Component {};
    auto* owner = rt.createObject("WinCounter")->addComponent<Listener>();
    Tamsel::EventManager::GameWinOrFail.add([&](bool win) { wins += win ? 1 : 0; }, owner);
    auto* finish = rt.findFirst<Tamsel::FinalPart>();
    ASSERT_NE(finish, nullptr);
    // One unit below the finish object's origin. Both the hunter and the player are placed
    // relative to this point.
    const engine::Vec3 goal = finish->transform().position() - engine::Vec3(0, 1, 0);

    auto hunterTemplate = rt.system<engine::Assets>().loadTemplate("templates/hunter.json");
    hunterTemplate->instantiate(rt, goal, engine::Quat(1, 0, 0, 0));
    // The hunter gets fifty frames in the finish before the player is moved there, so a win it
    // caused would be counted while it is the only one in place.
    for (int i = 0; i < 50; ++i) s.game->frame({});
    EXPECT_EQ(wins, 0);
    EXPECT_FALSE(s.game->shown("WinPanel"));

    PlayerBody* player = s.game->steered();
    ASSERT_NE(player, nullptr);
    // Set 0.6 to the side because the hunter was put on the goal point itself.
    player->motor->setPosition(goal + engine::Vec3(0.6f, 0, 0));
    // Stops at the first win, or after ten frames without one. A win reported twice in the same
    // frame would still show as 2 below.
    for (int i = 0; i < 10 && !wins; ++i) s.game->frame({});
    EXPECT_EQ(wins, 1);
}

TEST(LevelFeel, ACharactersChangeOfStateSaysItsCue) {
    using P = PlayerType;
    // The cue depends on both states, not on the new one alone. Dying from Alive gives Death but
    // from Dragging gives nothing, and returning to Alive gives Drop after Catching but nothing
    // after Kneel. An empty optional means that no cue is expected.
    struct Case {
        P from, to;
        std::optional<GameCue> cue;
    };
    const Case cases[] = {
        {P::Alive, P::Dead, GameCue::Death},     {P::Dragging, P::Dead, std::nullopt},
        {P::Alive, P::Catching, GameCue::Catch}, {P::Catching, P::Alive, GameCue::Drop},
        {P::Kneel, P::Alive, std::nullopt},      {P::Alive, P::OpenRocker, GameCue::Lever},
        {P::Alive, P::Kneel, GameCue::Kneel},    {P::Alive, P::Scare, GameCue::Scare},
        {P::Alive, P::HoldHammer, std::nullopt}, {P::Dead, P::Dead, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CueForChange(c.from, c.to), c.cue)
            << static_cast<int>(c.from) << " -> " << static_cast<int>(c.to);
}

TEST(LevelFixes, ARunJumpAtTheCorridorWallNeverGetsOnTopOrOverIt) {
    engine::ScopedLogCapture quiet;
    Session s(1);
    s.begin();
    PlayerBody* player = s.game->steered();
    ASSERT_NE(player, nullptr);
    // The stick held straight at the wall, Space pressed again and again.
    play::Gestures thumb;
    float highest = 0;
    for (int i = 0; i < 400; ++i) {
        FrameInput input;
        thumb.steer(s.game->rt, {0, 1}, input.events);
        // Space goes down on frames 0, 12, 24 and so on, and comes up two frames later, which
        // makes 34 separate presses in 400 frames.
        if (i % 12 == 0) input.events.push_back(engine::InputEvent::keyDown(engine::Key::Space));
        if (i % 12 == 2) input.events.push_back(engine::InputEvent::keyUp(engine::Key::Space));
        s.game->frame(input);
        // The peak is kept over the whole run, since the character may be back on the ground by
        // the last frame.
        highest = std::max(highest, player->transform().position().y);
    }
    // The lower bound keeps the test honest: a character that never left the ground would pass the
    // upper bound too.
    EXPECT_GT(highest, 0.2f) << "the jumps were taken";
    EXPECT_LT(highest, 1.5f);
    EXPECT_LT(player->transform().position().z, 0.0f) << "still on the spawn side of the wall";
}

TEST(LevelFeel, AHuntersMarksShowItsSightThenItsAlertAndGoWhenItDies) {
    engine::ScopedLogCapture quiet;
    Session s(6);  // Hunter: one hunter on the right of the room
    s.begin();
    engine::Runtime& rt = s.game->rt;
    auto* marks = rt.findFirst<CharacterMarks>();
    ASSERT_NE(marks, nullptr);
    ASSERT_TRUE(marks->sight && marks->alert && marks->sign);
    EXPECT_TRUE(marks->sight->activeInHierarchy());
    EXPECT_TRUE(marks->sign->activeInHierarchy());
    EXPECT_FALSE(marks->alert->activeInHierarchy()) << "it has not seen the player yet";

    // The player steps into its sight: the "!" lights up.
    PlayerBody* player = s.game->steered();
    // The marks hang directly under the object that carries the hunter's PlayerBody, so the parent
    // leads to the hunter they belong to.
    PlayerBody* hunter = marks->transform().parent()->object().getComponent<PlayerBody>();
    ASSERT_TRUE(player && hunter);
    // Moved through the motor to a spot about 2.4 units from the hunter, measured from where the
    // hunter stands now.
    player->motor->setPosition(hunter->transform().position() + engine::Vec3(-2.2f, 0, -1));
    bool alerted = false;
    // Allows up to 60 frames for the hunter to notice and stops at the first frame with the alert
    // showing, so a later change cannot hide it.
    for (int i = 0; i < 60 && !alerted; ++i) {
        s.game->frame({});
        alerted = marks->alert->activeInHierarchy();
    }
    EXPECT_TRUE(alerted);

    hunter->Death(false, false);
    s.game->frame({});
    EXPECT_FALSE(marks->sight->activeInHierarchy());
    EXPECT_FALSE(marks->alert->activeInHierarchy());
    EXPECT_FALSE(marks->sign->activeInHierarchy());
}

TEST(LevelFeel, EachCharacterKeepsItsOwnCuesAsOthersComeAndGo) {
    engine::ScopedLogCapture quiet;
    Session s(12);
    s.begin();
    engine::Runtime& rt = s.game->rt;
    const engine::Vec3 first(1.5f, -1, 1), second(4, -1, 4);
    PlayerBody* gone = s.hunterByTheBlast(first);
    PlayerBody* stays = s.hunterByTheBlast(second);
    ASSERT_TRUE(gone && stays);
    for (int i = 0; i < 10; ++i) s.game->frame({});
    // One goes, and another takes its place: the table of watched characters changes twice.
    rt.destroy(&gone->transform().root()->object());
    // The removal gets two frames of its own before the replacement arrives, so the two changes
    // are seen separately.
    for (int i = 0; i < 2; ++i) s.game->frame({});
    PlayerBody* comes = s.hunterByTheBlast(first);
    ASSERT_NE(comes, nullptr);
    for (int i = 0; i < 10; ++i) s.game->frame({});

    // Each death is heard once, where that character is, and from nobody else.
    for (PlayerBody* dies : {stays, comes}) {
        // Taken before the death so that older sounds can be told apart. In the second round this
        // leaves out the first hunter's death, which may still be in the played list.
        const double before = rt.time().time;
        const engine::Vec3 where = dies->transform().position();
        dies->Death(false, false);
        s.game->frame({});
        std::vector<engine::Vec3> deaths;
        for (const engine::OneShotSound& sound : s.audio().played()) {
            if (sound.time > before && sound.clip->name() == "death")
                deaths.push_back(sound.position);
        }
        ASSERT_EQ(deaths.size(), 1u);
        // The two hunters were placed about 3.9 units apart, so a cue sounded at the wrong one
        // would miss this limit.
        EXPECT_LT(glm::distance(deaths[0], where), 1.0f);
    }
}
