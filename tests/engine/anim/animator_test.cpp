/*
 * Runs the animator over controllers and clips small enough to work out by hand, and checks
 * states, times, poses, parameters and logged messages. The fixture writes its files, loads them
 * and gives a character one bone; its tests then set parameters, step frames of 0.02 s and look at
 * the state reached. State behaviours report to a journal through a global pointer. Later tests
 * build controllers of their own for blending, layers and track sampling. Frame counts matter: the
 * frame that takes an immediate transition leaves the new state at time 0, and its time grows from
 * the next frame on.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "anim_test_files.h"
#include "engine/anim/blend_1d.h"
#include "engine/core/log.h"

using namespace engine;
using animtest::clipJson;
using animtest::TempFiles;

namespace {

constexpr float kFrame = 0.02f;

// Records entries and exits as "enter:<hash>" / "exit:<hash>".
struct Journal {
    // Each pair holds "enter " or "exit " followed by the behaviour's label, then the state's
    // short name hash.
    std::vector<std::pair<std::string, int>> events;
};
// The registry makes behaviours from a type name, so they cannot be handed a journal and find the
// running test's one here.
Journal* gJournal = nullptr;

class RecordingBehaviour : public StateBehaviour {
  public:
    std::string label;
    // The label comes from the controller's "fields" and tells the recorders of different states
    // apart; without one it is empty.
    void configure(const nlohmann::json& fields) override { label = fields.value("label", ""); }
    void onStateEnter(Animator&, const AnimatorStateInfo& info, int) override {
        if (gJournal) gJournal->events.push_back({"enter " + label, info.shortNameHash});
    }
    void onStateExit(Animator&, const AnimatorStateInfo& info, int) override {
        if (gJournal) gJournal->events.push_back({"exit " + label, info.shortNameHash});
    }
};

// Controller: looping "Idle" (2 s), "Attack" (0.8 s, speed 2) by trigger, back to Idle at
// its end; "Other" by trigger; "Wait" reached from Idle by "Go" only at exit time 0.75.
const char* kController = R"({
  "parameters": [
    {"name": "Attack", "type": "trigger"}, {"name": "Other", "type": "trigger"},
    {"name": "Go", "type": "bool"}, {"name": "Count", "type": "int", "default": 3}
  ],
  "clips": ["idle.json", "attack.json", "other.json"],
  "layers": [{
    "name": "Base Layer",
    "states": [
      {"name": "Idle", "clip": "Idle",
       "behaviours": [{"type": "TestRecorder", "fields": {"label": "idle"}}],
       "transitions": [
         {"to": "Attack", "conditions": [{"parameter": "Attack"}]},
         {"to": "Other", "conditions": [{"parameter": "Other"}]},
         {"to": "Wait", "conditions": [{"parameter": "Go"}], "exitTime": 0.75},
         {"to": "Other", "conditions": [{"parameter": "Count", "mode": "less", "threshold": 0}]}
       ]},
      {"name": "Attack", "clip": "Attack", "speed": 2,
       "behaviours": [{"type": "TestRecorder", "fields": {"label": "attack"}}],
       "transitions": [{"to": "Idle", "exitTime": 1.0}]},
      {"name": "Other", "clip": "Other",
       "behaviours": [{"type": "TestRecorder", "fields": {"label": "other"}}],
       "transitions": [{"to": "Idle", "exitTime": 1.0, "duration": 0.2}]},
      {"name": "Wait", "clip": "Idle"}
    ]
  }]
})";

// Members are destroyed in reverse order of declaration, so the runtime goes before the controller
// and the files, and the journal goes last.
class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The type name has to be registered before the animator gets a controller that uses it.
        // In the same way the clips have to be on disk before the controller that names them is
        // loaded.
        StateBehaviourRegistry::add<RecordingBehaviour>("TestRecorder");
        gJournal = &journal;
        files.write("idle.json", clipJson("Idle", 2.0f, true));
        files.write("attack.json", clipJson("Attack", 0.8f, false));
        files.write("other.json", clipJson("Other", 0.5f, false));
        controller = animtest::loadOrFail(files.write("c.json", kController));
        SceneObject* o = rt.createObject("character");
        // The clips turn a bone by the name "Bone", so the character gets a child called that.
        rt.createObject("Bone", &o->transform());
        animator = o->addComponent<Animator>();
        animator->setController(controller);
    }
    void TearDown() override {
        // The journal dies with the fixture, so the pointer is cleared first; a behaviour called
        // after this records nothing.
        gJournal = nullptr;
        StateBehaviourRegistry::remove("TestRecorder");
    }
    // During a crossfade the current state is still the one being left, so this turns true for the
    // new state only when the fade ends.
    bool in(const char* state) const {
        return animator->getCurrentStateInfo(0).shortNameHash == animHash(state);
    }

    Journal journal;
    TempFiles files;
    std::shared_ptr<AnimatorController> controller;
    Runtime rt;
    Animator* animator = nullptr;
};

}  // namespace

TEST_F(AnimatorTest, TriggerEntersStateWhoseTimeRunsAtClipLengthAndSpeed) {
    rt.runFrames(5, kFrame);
    EXPECT_TRUE(in("Idle"));
    // Five frames are 0.1 s of the 2 s clip, so 0.05 of a play.
    EXPECT_NEAR(animator->getCurrentStateInfo(0).normalizedTime, 5 * kFrame / 2.0f, 1e-4f);

    animator->setTrigger("Attack");
    // This frame only takes the transition; the time of Attack is counted from the frame after it.
    rt.frame(kFrame);
    ASSERT_TRUE(in("Attack"));
    EXPECT_FALSE(animator->getBool("Attack")) << "the transition consumes its trigger";
    AnimatorStateInfo info = animator->getCurrentStateInfo(0);
    EXPECT_EQ(info.fullPathHash, animHash("Base Layer.Attack"));
    EXPECT_FLOAT_EQ(info.length, 0.8f);
    EXPECT_FALSE(info.loop);
    EXPECT_FLOAT_EQ(info.speed, 2.0f);

    // Speed 2 on a 0.8 s clip: normalized time grows by 2.5 per second.
    rt.runFrames(6, kFrame);
    EXPECT_NEAR(animator->getCurrentStateInfo(0).normalizedTime, 6 * kFrame * 2.5f, 1e-4f);
    // With the 6 frames before, this makes 19 at 0.05 each: 0.95 of a play, one frame short of the
    // exit.
    rt.runFrames(13, kFrame);
    EXPECT_TRUE(in("Attack"));
    rt.runFrames(1, kFrame);  // 0.4 s in: exactly one play, the exit transition fires
    EXPECT_TRUE(in("Idle"));
}

TEST_F(AnimatorTest, BehavioursHearEntryAndExitInOrderWithShortNameHashes) {
    rt.frame(kFrame);
    animator->setTrigger("Attack");
    // The first frame enters Attack, 20 more play it to its end and back into Idle, and the last
    // four pass in Idle.
    rt.runFrames(25, kFrame);
    animator->setTrigger("Other");
    rt.runFrames(3, kFrame);  // mid-crossfade back to Idle from Other is later
    // The state entered is told before the one left, so "enter attack" stands ahead of "exit
    // idle". The very first entry has no exit to go with it.
    const std::vector<std::pair<std::string, int>> expected{
        {"enter idle", animHash("Idle")},    {"enter attack", animHash("Attack")},
        {"exit idle", animHash("Idle")},     {"enter idle", animHash("Idle")},
        {"exit attack", animHash("Attack")}, {"enter other", animHash("Other")},
        {"exit idle", animHash("Idle")}};
    EXPECT_EQ(journal.events, expected);

    auto behaviours = animator->getBehaviours<RecordingBehaviour>();
    // Wait has no behaviour, so three of the four states give one, in the order the states have in
    // the file.
    ASSERT_EQ(behaviours.size(), 3u);
    EXPECT_EQ(behaviours[0]->label, "idle");
    EXPECT_EQ(behaviours[2]->label, "other");
}

TEST_F(AnimatorTest, CrossfadeReportsNextStateAndEndsAfterItsDuration) {
    animator->setTrigger("Other");
    rt.runFrames(13, kFrame);  // Other (0.5 s) ends after 25 frames
    EXPECT_FALSE(animator->isInTransition(0));
    // That makes 26 frames: one to enter Other and 25 to play its 0.5 s, which starts the fade to
    // Idle.
    rt.runFrames(13, kFrame);
    ASSERT_TRUE(animator->isInTransition(0));
    // While the fade lasts, the old state stays current with its time running past 1, and the new
    // one is reported as next.
    EXPECT_EQ(animator->getCurrentStateName(0), "Other");
    EXPECT_EQ(animator->getNextStateName(0), "Idle");
    EXPECT_EQ(animator->getNextStateInfo(0).shortNameHash, animHash("Idle"));
    EXPECT_GE(animator->getCurrentStateInfo(0).normalizedTime, 1.0f);
    rt.runFrames(10, kFrame);  // the 0.2 s crossfade is over
    EXPECT_FALSE(animator->isInTransition(0));
    EXPECT_TRUE(in("Idle"));
    // Outside a transition the next state's info carries hash 0.
    EXPECT_EQ(animator->getNextStateInfo(0).shortNameHash, 0);
}

TEST_F(AnimatorTest, ExitTimeTransitionWaitsForItsTimeOnEachLoop) {
    rt.runFrames(20, kFrame);  // 0.4 s of a 2 s loop: normalized 0.2
    animator->setBool("Go", true);
    rt.runFrames(54, kFrame);  // normalized 0.74
    EXPECT_TRUE(in("Idle"));
    // The first of these frames lands on 0.75 itself, where rounding could fall either way; the
    // second puts the time clearly past it, at 0.76.
    rt.runFrames(2, kFrame);
    EXPECT_TRUE(in("Wait"));

    // Set after the exit time has passed: the looping state waits for the next loop.
    animator->play("Idle", 0, 0.8f);
    // Go is a bool, so taking the transition has not cleared it. From 0.8, 94 frames of 0.01 lead
    // to 1.74, just short of the second loop's exit point at 1.75.
    rt.runFrames(94, kFrame);  // normalized 1.74
    EXPECT_TRUE(in("Idle"));
    rt.runFrames(2, kFrame);
    EXPECT_TRUE(in("Wait"));
}

TEST_F(AnimatorTest, TwoTriggersInARowFireOneAfterTheOther) {
    rt.frame(kFrame);
    animator->setTrigger("Attack");
    animator->setTrigger("Other");
    animator->setTrigger("Attack");  // set twice, consumed once
    // Both triggers are set now; Attack, listed first among Idle's transitions, is expected to
    // win.
    rt.frame(kFrame);
    EXPECT_TRUE(in("Attack"));
    EXPECT_TRUE(animator->getBool("Other")) << "an unused trigger stays set";
    // Twenty frames finish Attack and return to Idle, and the 21st goes on from Idle to Other.
    rt.runFrames(21, kFrame);  // Attack ends; Idle then takes the waiting trigger
    EXPECT_TRUE(in("Other"));
    EXPECT_FALSE(animator->getBool("Other"));
    // Long enough for the 25 frames of Other and the 10 of its fade into Idle.
    rt.runFrames(60, kFrame);
    EXPECT_TRUE(in("Idle")) << "no trigger is left over for a second Attack";
}

TEST_F(AnimatorTest, ParametersByNameAndHashWithUnknownNamesLoggedOnce) {
    EXPECT_EQ(animator->getInteger("Count"), 3);
    // The hash serves in place of the name. Minus 1 is below the threshold 0 of Idle's last
    // transition, which the default of 3 was not.
    animator->setInteger(animHash("Count"), -1);
    rt.frame(kFrame);
    EXPECT_TRUE(in("Other")) << "int condition: less than 0";

    ScopedLogCapture cap;
    // Two writes to the same unknown name are expected to leave one message between them.
    animator->setFloat("Missing", 1);
    animator->setFloat("Missing", 2);
    animator->setFloat("Count", 2);  // an int, not a float
    EXPECT_EQ(cap->count("does not exist"), 1);
    EXPECT_TRUE(cap->contains("\"Count\" is a int, not a float"));
    // The write of the wrong type has left the integer as it was.
    EXPECT_EQ(animator->getInteger("Count"), -1);
}

TEST_F(AnimatorTest, NameQueriesAndClipLengths) {
    rt.frame(kFrame);
    EXPECT_EQ(animator->getCurrentStateName(0), "Idle");
    EXPECT_EQ(animator->getNextStateName(0), "");
    // A hash resolves to the form it was made from, short name or full path, and an unknown one
    // gives an empty string.
    EXPECT_EQ(animator->resolveHash(animHash("Attack")), "Attack");
    EXPECT_EQ(animator->resolveHash(animHash("Base Layer.Wait")), "Base Layer.Wait");
    EXPECT_EQ(animator->resolveHash(12345), "");
    EXPECT_FLOAT_EQ(animator->controller()->clipLength("Attack"), 0.8f);
    // An unknown clip name gives length 0.
    EXPECT_FLOAT_EQ(animator->controller()->clipLength("Nothing"), 0.0f);
    EXPECT_EQ(animator->clips().size(), 3u);
}

TEST_F(AnimatorTest, PosesTheBoneFromTheClipAndStopsWhenDisabled) {
    Transform* bone = animator->transform().findChild("Bone");
    // Half of a clip that turns 90 degrees is 45. The frame of 0 s applies the pose without moving
    // time on.
    animator->play("Attack", 0, 0.5f);
    rt.frame(0.0f);
    EXPECT_NEAR(angleBetween(bone->localRotation(), angleAxis(45, kRight)), 0, 0.1f);
    animator->setEnabled(false);
    // At speed 2 these ten frames would add 0.5 to the normalized time if the animator were still
    // enabled.
    rt.runFrames(10, kFrame);
    EXPECT_NEAR(angleBetween(bone->localRotation(), angleAxis(45, kRight)), 0, 0.1f);
    EXPECT_NEAR(animator->getCurrentStateInfo(0).normalizedTime, 0.5f, 1e-5f);
}

TEST(AnimHash, IsFnv1aOfTheUtf8Name) {
    // With no bytes to mix in, the hash is the 32-bit starting value of FNV, which the cast turns
    // into a negative int. Checking it at compile time also requires the function to stay
    // constexpr.
    static_assert(animHash("") == static_cast<int>(2166136261u));
    EXPECT_EQ(animHash("a"), static_cast<int>(0xE40C292Cu));
    EXPECT_EQ(animHash("Idle"), animHash(std::string("Idle")));
    // Case counts, so state and parameter names have to match letter for letter.
    EXPECT_NE(animHash("Idle"), animHash("idle"));
}

// Between two thresholds the weights follow the distance: 0.25 lies a quarter of the way from 0 to
// 1 and gives 0.75 and 0.25. Beyond the ends, as with -2 and 3, the nearest clip takes all the
// weight. In each case the three weights add up to 1.
TEST(Blend1D, WeightsBracketTheValue) {
    const float thresholds[] = {-1, 0, 1};
    struct Case {
        float value;
        float expected[3];
    };
    const Case cases[] = {{-2, {1, 0, 0}},
                          {-1, {1, 0, 0}},
                          {-0.5f, {0.5f, 0.5f, 0}},
                          {0, {0, 1, 0}},
                          {0.25f, {0, 0.75f, 0.25f}},
                          {1, {0, 0, 1}},
                          {3, {0, 0, 1}}};
    for (const Case& c : cases) {
        float w[3];
        blendWeights1D(thresholds, c.value, w);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(w[i], c.expected[i], 1e-6f) << "value " << c.value << " clip " << i;
    }
}

// The play time is normalized, so 0.25 means a quarter of whatever the blend's length is. Played
// backwards, the 80 degree clip is then read at 0.75, which gives 60.
TEST(BlendState, NegativeParameterPlaysTheBackwardsClipAndMixesInBetween) {
    TempFiles files;
    files.write("fwd.json", clipJson("Fwd", 1.0f, true, "Bone", 80));
    files.write("idle.json", clipJson("Still", 2.0f, true, "Bone", 0));
    // Same clip backwards at -1: the bone turns from 80 down to 0 as time runs.
    auto controller = animtest::loadOrFail(files.write("c.json", R"({
      "parameters": [{"name": "Idle", "type": "float"}],
      "clips": ["fwd.json", "idle.json"],
      "layers": [{"name": "Base", "states": [{"name": "Move", "blend": {"parameter": "Idle",
        "children": [{"clip": "Fwd", "threshold": -1, "speed": -1}, {"clip": "Still", "threshold": 0},
                     {"clip": "Fwd", "threshold": 1}]}}]}]})"));
    Runtime rt;
    SceneObject* o = rt.createObject("c");
    Transform* bone = &rt.createObject("Bone", &o->transform())->transform();
    auto* animator = o->addComponent<Animator>();
    animator->setController(controller);

    struct Case {
        float idle;
        float expectedDegrees;  // after a quarter of the forward clip's play
        float length;
    };
    // Forward at 0.25 s: 20 degrees; backwards: 60; half-way to Still: half of each, and
    // the blend's length is the weighted mean of 1 s and 2 s.
    const Case cases[] = {{1, 20, 1}, {-1, 60, 1}, {0.5f, 10, 1.5f}, {-0.5f, 30, 1.5f}};
    for (const Case& c : cases) {
        animator->setFloat("Idle", c.idle);
        // Starting the state anew sets its time, so no case carries over from the one before. The
        // update of 0 s then poses the bone without moving time on.
        animator->play("Move", 0, 0.25f);
        animator->update(0);
        // For a unit quaternion w is the cosine of half the angle, so 20 degrees gives cos 10. The
        // absolute value treats q and -q as the same turn, and the minimum keeps rounding from
        // handing acos a value above 1.
        float degrees =
            2 * glm::degrees(std::acos(std::min(1.0f, std::abs(bone->localRotation().w))));
        EXPECT_NEAR(degrees, c.expectedDegrees, 0.2f) << "Idle " << c.idle;
        EXPECT_FLOAT_EQ(animator->getCurrentStateInfo(0).length, c.length) << "Idle " << c.idle;
    }
}

// Three layers run at once: a base that holds Bone at 0 with its speed taken from a parameter, an
// upper one at weight 0.5 that turns the same bone, and a third that turns only Other.
TEST(AnimatorLayers, UpperLayerBlendsOverTheBaseByWeightAndSpeedParameterScalesTime) {
    TempFiles files;
    files.write("base.json", clipJson("Base", 1.0f, true, "Bone", 0));
    files.write("arm.json", clipJson("Arm", 1.0f, true, "Bone", 80));
    files.write("other.json", clipJson("Other", 1.0f, true, "Other", 60));
    auto controller = animtest::loadOrFail(files.write("c.json", R"({
      "parameters": [{"name": "Rate", "type": "float", "default": 2}],
      "clips": ["base.json", "arm.json", "other.json"],
      "layers": [
        {"name": "Base", "states": [{"name": "B", "clip": "Base", "speedParameter": "Rate"}]},
        {"name": "Upper", "weight": 0.5, "states": [{"name": "U", "clip": "Arm"}]},
        {"name": "Side", "weight": 1, "states": [{"name": "S", "clip": "Other"}]}]})"));
    Runtime rt;
    SceneObject* o = rt.createObject("c");
    Transform* bone = &rt.createObject("Bone", &o->transform())->transform();
    Transform* other = &rt.createObject("Other", &o->transform())->transform();
    auto* animator = o->addComponent<Animator>();
    animator->setController(controller);
    animator->play("U", 1, 0.5f);  // the arm clip at 40 degrees
    animator->play("S", 2, 0.5f);  // a layer that leaves Bone alone
    // Poses the bones at the times just set, before any time passes.
    animator->update(0);
    auto degrees = [](const Transform* t) {
        return 2 * glm::degrees(std::acos(std::min(1.0f, std::abs(t->localRotation().w))));
    };
    // The base has the bone at 0 and the upper layer at 40, so a weight of 0.5 gives 20.
    EXPECT_NEAR(degrees(bone), 20, 0.2f) << "half of the upper layer over a base at rest";
    // Full weight, halfway through a clip that turns 60 degrees.
    EXPECT_NEAR(degrees(other), 30, 0.2f);
    animator->update(0.1f);
    EXPECT_NEAR(animator->getCurrentStateInfo(0).normalizedTime, 0.2f, 1e-5f)
        << "Rate 2 doubles the time";
    EXPECT_FLOAT_EQ(animator->getCurrentStateInfo(0).speedMultiplier, 2.0f);
    // The rate belongs to the base state alone: this layer goes from 0.5 to 0.6 in the same 0.1 s.
    EXPECT_NEAR(animator->getCurrentStateInfo(1).normalizedTime, 0.6f, 1e-5f);
}

// Tracks of one clip share a key lookup where their key times are the same; each bone
// still gets its own track's rotation at the play time, whatever keys the others have.
TEST(PoseBinding, EveryBoneSamplesItsOwnTrackWhateverKeysTheOthersHave) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Mixed";
    clip->length = 1.0f;
    clip->loop = true;
    auto track = [](const char* bone, std::vector<float> times, float degreesPerKey) {
        RotationTrack t;
        t.bone = bone;
        t.times = std::move(times);
        // Key k holds k + 1 times the step, so track A turns 20, 40 and 60 degrees and even the
        // first key differs from rest.
        for (size_t k = 0; k < t.times.size(); ++k)
            t.values.push_back(angleAxis(degreesPerKey * static_cast<float>(k + 1), kRight));
        return t;
    };
    // A and C have the same key times and can share a lookup. B has as many keys but a different
    // middle one, so matching by count alone would pose it wrongly. D has a single key to hold
    // throughout.
    clip->tracks = {track("A", {0, 0.5f, 1}, 20), track("B", {0, 0.25f, 1}, -35),
                    track("C", {0, 0.5f, 1}, 50), track("D", {0.3f}, 15),
                    // Fewer values than key times (a track made by hand) holds its last value.
                    [] {
                        RotationTrack t;
                        t.bone = "E";
                        t.times = {0, 0.4f, 0.8f};
                        t.values = {angleAxis(10, kUp)};
                        return t;
                    }()};
    auto controller = std::make_shared<AnimatorController>();
    controller->clips = {clip};
    AnimatorLayer layer;
    layer.name = "Base Layer";
    AnimatorState state;
    state.name = "Play";
    // An index into the controller's clips, which is how a controller built in memory refers to
    // them.
    state.clip = 0;
    layer.states = {state};
    controller->layers = {layer};

    Runtime rt;
    SceneObject* o = rt.createObject("character");
    std::vector<Transform*> bones;
    for (const char* name : {"A", "B", "C", "D", "E"})
        bones.push_back(&rt.createObject(name, &o->transform())->transform());
    auto* animator = o->addComponent<Animator>();
    animator->setController(controller);
    // The play times add up to 0, 0.1, 0.3, 0.43, 0.73 and 0.8, so the keys at 0.25, 0.4 and 0.5
    // are each passed between two frames.
    for (float dt : {0.0f, 0.1f, 0.2f, 0.13f, 0.3f, 0.07f}) {
        rt.frame(dt);
        const float t = clip->localTime(animator->getCurrentStateInfo(0).normalizedTime);
        for (size_t b = 0; b < bones.size(); ++b) {
            // The expected value is the bone's own track sampled alone, at the animator's
            // normalized time turned into clip time.
            const Quat expected = glm::normalize(clip->tracks[b].sample(t));
            EXPECT_LT(angleBetween(bones[b]->localRotation(), expected), 0.1f)
                << clip->tracks[b].bone << " at " << t;
        }
    }
}

// What a prepared track works out once per pair of keys leaves every sample as slerp has it.
TEST(RotationTrack, PreparedSamplesAreSlerpsBitForBit) {
    // A turn about a slanted axis gives all four components a value, so a mistake in any one of
    // them can show.
    const Quat tilted = angleAxis(25, glm::normalize(Vec3(1, 2, 0.5f)));
    struct Case {
        const char* what;
        Quat from, to;
    };
    // The pairs are the hard cases of slerp. Near half a turn the dot product is close to 0, a
    // negated key is the same rotation but needs a sign flip to go the short way, and keys almost
    // alike would lead to a division by nearly 0.
    const Case cases[] = {
        {"a right angle", identityQuat(), angleAxis(90, kUp)},
        {"nearly half a turn", tilted, angleAxis(179, kRight) * tilted},
        {"the far hemisphere", tilted, -(angleAxis(40, kForward) * tilted)},
        {"keys a hair apart (blended linearly)", tilted, angleAxis(0.001f, kUp) * tilted},
        {"the same key twice", tilted, tilted},
    };
    for (const Case& c : cases) {
        RotationTrack plain;
        plain.times = {0, 1, 2};
        // There and back again, so three keys give two segments and each pair is tried in both
        // directions.
        plain.values = {c.from, c.to, c.from};
        // Copied before prepare(), so that plain stays unprepared as the reference.
        RotationTrack prepared = plain;
        prepared.prepare();
        ASSERT_EQ(prepared.segments.size(), 2u);
        // The step of 0.0635 does not divide the key spacing of 1, so after 0 the samples fall
        // between keys.
        for (float t = 0; t <= 2.0f; t += 0.0625f + 0.001f) {
            const Quat a = plain.sample(t), b = prepared.sample(t);
            EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w)
                << c.what << " at " << t;
        }
    }
}
