/*
 * Loads controller files, broken ones written inline and the shipped character's, and checks what
 * comes back. A faulty entry has to be reported with its file, JSON path and reason while the rest
 * of the file still loads; a file that cannot be read or parsed gives no controller at all. The
 * shipped controller is checked first as data, for its parameters, listeners and bone names, and
 * then by running an animator through its kneel, attack and scare flows.
 */
#include "engine/anim/controller_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "anim_test_files.h"
#include "engine/anim/animation_assets.h"
#include "engine/anim/clip_file.h"
#include "engine/anim/rig/humanoid.h"
#include "engine/core/log.h"

using namespace engine;
using animtest::clipJson;
using animtest::TempFiles;

namespace {

// A substring match, so a test needs to spell out only the part of a message it cares about.
bool anyContains(const std::vector<std::string>& errors, const std::string& fragment) {
    for (auto& e : errors) {
        if (e.find(fragment) != std::string::npos) return true;
    }
    return false;
}

// State A is sound and comes first, so the state under test has index 1 and its error paths begin
// with /layers/0/states/1.
std::string controllerWith(const std::string& layerBody) {
    return R"({"parameters": [{"name": "T", "type": "trigger"}, {"name": "F", "type": "float"}],
               "clips": ["a.json"], "layers": [{"name": "L", "states": [{"name": "A", "clip": "A"}, )" +
           layerBody + "]}]}";
}

}  // namespace

TEST(ControllerFile, BadEntriesAreReportedWithFileAndJsonPathAndSkipped) {
    TempFiles files;
    files.write("a.json", clipJson("A", 1, true));
    struct Case {
        std::string stateJson;
        std::string where;
        std::string reason;
    };
    // The second case gives no mode, so "true" applies; that suits a trigger or a bool but not the
    // float F, and the error points at /mode although the file has no such key. The sixth case
    // reuses the name A, which the sound state already has.
    const Case cases[] = {
        {R"({"name": "B", "clip": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "Nope"}]}]})",
         "/layers/0/states/1/transitions/0/conditions/0/parameter", "no parameter named \"Nope\""},
        {R"({"name": "B", "clip": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "F"}]}]})",
         "/layers/0/states/1/transitions/0/conditions/0/mode",
         "mode \"true\" does not fit parameter \"F\""},
        {R"({"name": "B", "clip": "A", "transitions": [{"to": "Z", "exitTime": 1}]})",
         "/layers/0/states/1/transitions/0/to", "no state named \"Z\""},
        {R"({"name": "B", "clip": "A", "transitions": [{"to": "A"}]})",
         "/layers/0/states/1/transitions/0", "a transition needs a condition or an exit time"},
        {R"({"name": "B", "clip": "Missing"})", "/layers/0/states/1/clip",
         "no clip named \"Missing\""},
        {R"({"name": "A", "clip": "A"})", "/layers/0/states/1/name", "duplicate state"},
        {R"({"name": "B", "speed": "fast"})", "/layers/0/states/1/speed", "expected a number"},
        {R"({"clip": "A"})", "/layers/0/states/1/name", "missing"},
    };
    for (const Case& c : cases) {
        // Every case writes over the same file, so it has to be loaded before the next pass.
        std::string path = files.write("c.json", controllerWith(c.stateJson));
        ControllerLoadResult r = loadAnimatorController(path);
        ASSERT_TRUE(r.controller) << c.where;
        // File, path and reason are matched as one piece, which ties the reason to its exact
        // place.
        EXPECT_TRUE(anyContains(r.errors, path + ": " + c.where + ": " + c.reason))
            << c.where << "\n got: " << (r.errors.empty() ? "nothing" : r.errors[0]);
        // The rest of the file is kept: state A and its layer are there.
        ASSERT_EQ(r.controller->layers.size(), 1u);
        EXPECT_EQ(r.controller->layers[0].states[0].name, "A");
        for (const auto& s : r.controller->layers[0].states) {
            // A target is an index into the layer's states. The transition to the unknown "Z" has
            // to be dropped, not kept with a target that leads nowhere.
            for (const auto& t : s.transitions) EXPECT_GE(t.target, 0);
        }
    }
}

TEST(ControllerFile, UnreadableFilesAndBadClipsNameTheFile) {
    TempFiles files;
    // When the file as a whole fails, the reported path is "/", the root of the document.
    auto missing = loadAnimatorController(files.path("none.json"));
    EXPECT_FALSE(missing.controller);
    EXPECT_TRUE(anyContains(missing.errors, "none.json: /: cannot open the file"));

    auto broken = loadAnimatorController(files.write("broken.json", "{\"layers\": ["));
    EXPECT_FALSE(broken.controller);
    EXPECT_TRUE(anyContains(broken.errors, "broken.json: /: malformed JSON"));

    // Key 1 goes back from 0.5 to 0.2 and key 2 has two numbers where three are needed, so only
    // key 0 is left.
    files.write("bad.json",
                R"({"name": "Bad", "length": 1, "bones": {"B": [{"time": 0.5, "euler": [0, 0, 0]},
                 {"time": 0.2, "euler": [1, 2, 3]}, {"time": 0.9, "euler": [1, 2]}]}})");
    auto c = loadAnimatorController(files.write("c.json", R"({"clips": ["bad.json", "gone.json"],
        "layers": [{"name": "L", "states": [{"name": "S", "clip": "Bad"}]}]})"));
    ASSERT_TRUE(c.controller);
    // Errors of a clip arrive in the controller's list, under the entry of "clips" that named the
    // file.
    EXPECT_TRUE(anyContains(c.errors, "c.json: /clips/0: in clip: "));
    EXPECT_TRUE(anyContains(c.errors, "bad.json: /bones/B/1/time: key times must ascend"));
    EXPECT_TRUE(anyContains(c.errors, "bad.json: /bones/B/2/euler: expected three numbers"));
    EXPECT_TRUE(anyContains(c.errors, "c.json: /clips/1: in clip: "));
    // Bad stays in with its one key, while the clip that cannot be opened is left out.
    ASSERT_EQ(c.controller->clips.size(), 1u);
    EXPECT_EQ(c.controller->clips[0]->tracks[0].times.size(), 1u) << "the good key survives";
}

TEST(ControllerFile, UnknownBehaviourIsLoggedWithItsPlaceAndTheAnimatorStillRuns) {
    TempFiles files;
    files.write("a.json", clipJson("A", 1, true));
    std::string path = files.write("c.json", R"({"clips": ["a.json"], "layers": [{"name": "L",
        "states": [{"name": "A", "clip": "A", "behaviours": [{"type": "NoSuchBehaviour"}]}]}]})");
    ScopedLogCapture cap;
    Runtime rt;
    SceneObject* o = rt.createObject("c");
    rt.createObject("Bone", &o->transform());
    auto* a = o->addComponent<Animator>();
    // The load still counts as a success; the unknown type shows up only in the log.
    ASSERT_TRUE(a->loadController(path));
    EXPECT_TRUE(cap->contains(
        path + ": /layers/0/states/0/behaviours/0: unknown state behaviour \"NoSuchBehaviour\""));
    rt.runFrames(10, 0.02f);
    // Ten frames are 0.2 s of a 1 s clip.
    EXPECT_NEAR(a->getCurrentStateInfo(0).normalizedTime, 0.2f, 1e-4f);
}

// Looks only at the loaded data, without a runtime: any load error fails the test, and the
// parameters are looked up by hash as the animator's callers may do.
TEST(ShippedAnimation, CharacterControllerAndClipsLoadCleanAndAnimateTheRig) {
    const std::string path = std::string(TEST_ASSETS_DIR) + "/anim/character.controller.json";
    ControllerLoadResult r = loadAnimatorController(path);
    for (const auto& e : r.errors) ADD_FAILURE() << e;
    ASSERT_TRUE(r.controller);
    const AnimatorController& c = *r.controller;

    struct Param {
        const char* name;
        ParameterType type;
    };
    for (Param p : {Param{"Idle", ParameterType::Float}, Param{"Bash", ParameterType::Trigger},
                    Param{"Standing Melee Attack Downward", ParameterType::Trigger},
                    Param{"Kneel", ParameterType::Bool}, Param{"Scare", ParameterType::Trigger}}) {
        // The lookup gives an index, negative when there is no such parameter, so it is checked
        // before it is used.
        int i = c.findParameter(animHash(p.name));
        ASSERT_GE(i, 0) << p.name;
        EXPECT_EQ(c.parameters[i].type, p.type) << p.name;
    }
    // States the character's code listens for carry a listener with their own name.
    for (const char* name : {"Standing Melee Attack Downward", "Kneeling", "KneelToStanding",
                             "Taken Hostage - Victim"}) {
        // Without this flag a state missing from the file would skip the checks in the loop and
        // pass unnoticed.
        bool found = false;
        for (const auto& s : c.layers[0].states) {
            if (s.name != name) continue;
            found = true;
            // Stops the test here if the list is empty, because the next lines read its first
            // element.
            ASSERT_EQ(s.behaviours.size(), 1u) << name;
            EXPECT_EQ(s.behaviours[0].type, "SingleAnimatorStateListener");
            EXPECT_EQ(s.behaviours[0].fields.value("clipName", ""), name);
        }
        EXPECT_TRUE(found) << name;
    }
    // Every clip animates bones of the humanoid rig, none other.
    EXPECT_EQ(c.clips.size(), 11u);
    for (const auto& clip : c.clips) {
        for (const auto& t : clip->tracks) {
            bool known = false;
            // A track names its bone in plain text, so the name is compared with each of the
            // humanoid's in turn.
            for (int b = 0; b < kHumanBoneCount; ++b)
                known |= humanBoneName(static_cast<HumanBone>(b)) == t.bone;
            EXPECT_TRUE(known) << clip->name << ": " << t.bone;
        }
    }
}

TEST(ShippedAnimation, AnAnimatorMadeWithAPathLoadsItOnCreation) {
    ScopedLogCapture cap;
    Runtime rt;
    Animator* a = nullptr;
    {
        // As a template instantiation does it: fields first, creation when the batch closes.
        Runtime::CreationBatch batch(rt);
        SceneObject* o = rt.createObject("character");
        a = o->addComponent<Animator>();
        a->controllerPath = std::string(TEST_ASSETS_DIR) + "/anim/character.controller.json";
    }
    // No load was asked for by hand, so the controller can only have come from controllerPath.
    ASSERT_TRUE(a->controller());
    EXPECT_EQ(a->getCurrentStateName(0), "Idle");
    Runtime rt2;
    auto* broken = rt2.createObject("c")->addComponent<Animator>();
    // A file that cannot be opened makes the call return false, and the loader's message goes to
    // the log.
    EXPECT_FALSE(
        broken->loadController(std::string(TEST_ASSETS_DIR) + "/anim/missing.controller.json"));
    EXPECT_TRUE(cap->contains("missing.controller.json: /: cannot open the file"));
}

TEST(ShippedAnimation, KneelScareAndAttackFlowsReachTheirStates) {
    ScopedLogCapture cap;
    Runtime rt;
    SceneObject* o = rt.createObject("character");
    // The clips turn bones by their humanoid names, so the character needs that skeleton to show a
    // pose.
    buildHumanoidSkeleton(rt, o->transform());
    auto* a = o->addComponent<Animator>();
    // A plain behaviour is registered under the type name the file uses, which lets its listeners
    // be made without the class that normally carries the name.
    StateBehaviourRegistry::add<StateBehaviour>("SingleAnimatorStateListener");
    ASSERT_TRUE(
        a->loadController(std::string(TEST_ASSETS_DIR) + "/anim/character.controller.json"));
    // The listeners were made during the load, so the name is no longer needed; taking it out
    // keeps it from reaching other tests through the shared registry.
    StateBehaviourRegistry::remove("SingleAnimatorStateListener");
    rt.frame(0.02f);
    EXPECT_FALSE(cap->contains("unknown state behaviour"));
    // One for each of the four states that carry a listener.
    EXPECT_EQ(a->getBehaviours<StateBehaviour>().size(), 4u);

    auto runUntil = [&](const char* state, float seconds) {
        // The limit turns seconds into frames, 50 for 1 s, so a state that is not reached cannot
        // hang the test. The name returned then shows where the animator stopped.
        for (int i = 0; i < seconds / 0.02f && a->getCurrentStateName(0) != state; ++i)
            rt.frame(0.02f);
        return a->getCurrentStateName(0);
    };
    a->setBool("Kneel", true);
    EXPECT_EQ(runUntil("Kneeling", 1), "Kneeling");
    // Kneels for another second before the height of the hips is measured.
    rt.runSeconds(1.0f, 0.02f);
    Transform* hips = findHumanBone(o->transform(), HumanBone::Hips);
    EXPECT_NEAR(hips->localPosition().y, 0.5f, 0.01f) << "kneeling lowers the hips";
    // Kneel is a bool and keeps the character down until it is cleared; the way up leads through
    // KneelToStanding before Idle.
    a->setBool("Kneel", false);
    EXPECT_EQ(runUntil("KneelToStanding", 1), "KneelToStanding");
    EXPECT_EQ(runUntil("Idle", 2), "Idle");

    // A trigger is used up by its transition, so the attack ends in Idle without anything being
    // reset here.
    a->setTrigger("Standing Melee Attack Downward");
    EXPECT_EQ(runUntil("Standing Melee Attack Downward", 1), "Standing Melee Attack Downward");
    EXPECT_EQ(runUntil("Idle", 2), "Idle");

    a->setTrigger("Scare");
    EXPECT_EQ(runUntil("Taken Hostage - Victim", 1), "Taken Hostage - Victim");
    // No parameter is set after Scare: the hostage state has to lead on to Dead by itself within 4
    // s.
    EXPECT_EQ(runUntil("Dead", 4), "Dead");
}
