/*
 * Runs small graphs written as JSON on a live runtime and checks their effects through the probe
 * on the host object and through the captured log. Each graph is handed to GraphFixture::run,
 * which parses it and adds a machine; frames then let the start nodes run, and events, time or
 * moving objects drive the rest. The tests that send custom events run one frame first, so the
 * machine has started before anything is sent to it. Load faults go to the same log as run-time
 * errors, so an empty log also shows that the graph text was accepted.
 */
#include <gtest/gtest.h>

#include "engine/graph/custom_event.h"
#include "engine/graph/graph_event_bus.h"
#include "engine/graph/scene_variables.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "tests/engine/graph/graph_fixture.h"

using namespace engine;
using namespace engine::graph;
using graphtest::GraphFixture;

namespace {

// The value is pasted in without quotes, so it must be a JSON literal: "true" becomes the boolean
// true, not a string. No control connection leads to the get node; the branch pulls its condition
// from it, and since set.exit leads to the branch, the variable is written before it is read. The
// two amounts differ so that the total tells the path taken: 2 for true, 100 for false, 102 if
// both ran.
std::string startSetBranchCall(const char* value) {
    // The first piece is made a std::string because two character pointers cannot be added.
    return std::string(R"({
      "nodes": [
        {"id": "start", "type": "OnStart"},
        {"id": "set", "type": "SetSceneVariable", "defaults": {"name": "GameType", "value": )") +
           value + R"(}},
        {"id": "get", "type": "GetSceneVariable", "defaults": {"name": "GameType"}},
        {"id": "branch", "type": "Branch"},
        {"id": "win", "type": "CallOperation", "settings": {"operation": "GraphProbe.Add"}, "defaults": {"amount": 2}},
        {"id": "lose", "type": "CallOperation", "settings": {"operation": "GraphProbe.Add"}, "defaults": {"amount": 100}}
      ],
      "connections": [
        {"from": "start.trigger", "to": "set.enter"},
        {"from": "set.exit", "to": "branch.enter"},
        {"from": "get.value", "to": "branch.condition"},
        {"from": "branch.true", "to": "win.enter"},
        {"from": "branch.false", "to": "lose.enter"}
      ]})";
}

// With argumentCount 1 the event node has the port argument_0, which feeds the "value" input that
// the registrar named for GraphProbe.Record. Each GameEnd heard therefore adds one entry to the
// probe's records.
const char* kRecordGameEnd = R"({
  "nodes": [
    {"id": "end", "type": "OnCustomEvent", "settings": {"argumentCount": 1}, "defaults": {"name": "GameEnd"}},
    {"id": "record", "type": "CallOperation", "settings": {"operation": "GraphProbe.Record"}}
  ],
  "connections": [
    {"from": "end.trigger", "to": "record.enter"},
    {"from": "end.argument_0", "to": "record.value"}
  ]})";

}  // namespace

TEST(GraphFlow, StartSetsAVariableBranchesOnItAndCallsAnOperation) {
    struct Case {
        const char* value;
        bool variable;
        int total;
    };
    // A new fixture for each case starts the total at 0 and leaves no variable behind from the
    // case before.
    for (const Case& c : {Case{"true", true, 2}, Case{"false", false, 100}}) {
        GraphFixture g;
        g.run(startSetBranchCall(c.value));
        // Setting a graph on a machine must not run it; OnStart fires in the first frame.
        EXPECT_EQ(g.probe->total, 0) << "nothing runs before the machine starts";
        g.rt.frame(0.02f);
        EXPECT_EQ(g.probe->total, c.total) << c.value;
        EXPECT_EQ(SceneVariables::active(g.rt).get<bool>("GameType"), c.variable);
        // This shows that the false case was really stored, whatever get answers for a name that
        // was not set.
        EXPECT_TRUE(SceneVariables::active(g.rt).isDefined("GameType"));
        // The streamed text is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(g.log->lines().empty()) << g.log->lines().front().text;
        g.rt.frame(0.02f);
        EXPECT_EQ(g.probe->total, c.total) << "start runs once";
    }
}

TEST(GraphFlow, CustomEventArgumentsReachTheTargetsGraphOnly) {
    GraphFixture g;
    g.run(kRecordGameEnd);
    SceneObject* other = g.rt.createObject("Other");
    g.rt.frame(0.02f);

    // Of these four sends only the first matches both the object and the name the graph listens
    // for, so one record is expected.
    CustomEvent::trigger(g.host, "GameEnd", true);
    CustomEvent::trigger(other, "GameEnd", true);    // another object
    CustomEvent::trigger(g.host, "Catching", true);  // another name
    CustomEvent::trigger(nullptr, "GameEnd", true);  // nothing to send to
    ASSERT_EQ(g.probe->records.size(), 1u);
    EXPECT_EQ(g.probe->records[0].asBool(), true);

    // A graph elsewhere sends the event with its own argument by the host's path.
    g.run(R"({
      "nodes": [
        {"id": "start", "type": "OnStart"},
        {"id": "send", "type": "SendCustomEvent", "settings": {"argumentCount": 1},
         "defaults": {"target": {"object": "Host"}, "name": "GameEnd", "argument_0": "lost"}}
      ],
      "connections": [{"from": "start.trigger", "to": "send.enter"}]})",
          other);
    // This frame starts the second machine, whose start node sends to "Host" by path. The host's
    // graph records a second value, now a string, which tells it from the boolean sent before.
    g.rt.frame(0.02f);
    ASSERT_EQ(g.probe->records.size(), 2u);
    EXPECT_EQ(*g.probe->records[1].asString(), "lost");

    // An inactive machine hears nothing; active again, it listens again.
    g.host->setActive(false);
    // This event must be dropped, not kept for later. Both sends carry false, so only the count
    // tells them apart: 2 records plus the one sent after reactivation make 3, where a kept event
    // would make 4.
    CustomEvent::trigger(g.host, "GameEnd", false);
    g.host->setActive(true);
    CustomEvent::trigger(g.host, "GameEnd", false);
    ASSERT_EQ(g.probe->records.size(), 3u);
    EXPECT_EQ(g.probe->records[2].asBool(), false);
}

TEST(GraphFlow, DelayFiresAfterItsTimeWithTheRunsValues) {
    // The event's argument is read after the wait, from the run the delay forked.
    const char* graph = R"({
      "nodes": [
        {"id": "ping", "type": "OnCustomEvent", "settings": {"argumentCount": 1}, "defaults": {"name": "Ping"}},
        {"id": "wait", "type": "Delay", "defaults": {"seconds": 0.5}},
        {"id": "twice", "type": "CallOperation", "settings": {"operation": "GraphProbe.Twice"}},
        {"id": "record", "type": "CallOperation", "settings": {"operation": "GraphProbe.Record"}}
      ],
      "connections": [
        {"from": "ping.trigger", "to": "wait.enter"},
        {"from": "wait.exit", "to": "twice.enter"},
        {"from": "ping.argument_0", "to": "twice.x"},
        {"from": "twice.exit", "to": "record.enter"},
        {"from": "twice.result", "to": "record.value"}
      ]})";
    GraphFixture g;
    g.run(graph);
    g.rt.frame(0.02f);
    // The argument 21 must survive the wait and go through Twice, so 2 * 21 = 42 is what gets
    // recorded.
    CustomEvent::trigger(g.host, "Ping", 21);
    // About 23 frames of 20 ms pass here, short of the 0.5 s wait; the 0.06 s below brings the sum
    // to about 0.52 s. Checking a little to either side keeps float rounding from deciding the
    // test.
    g.seconds(0.46f);
    EXPECT_TRUE(g.probe->records.empty());
    g.seconds(0.06f);
    ASSERT_EQ(g.probe->records.size(), 1u);
    EXPECT_EQ(g.probe->records[0].asInt(), 42);

    // A machine destroyed while waiting never goes on.
    CustomEvent::trigger(g.host, "Ping", 1);
    // The second Ping has already begun its wait. The full second that follows would be enough for
    // it to end, and a surviving run would add a second record.
    g.rt.destroy(g.host->getComponent<GraphMachine>());
    g.seconds(1);
    EXPECT_EQ(g.probe->records.size(), 1u);
}

// At half speed 0.6 s of frames is only 0.3 s of game time, so the 0.5 s wait is over only if it
// is unscaled. After 0.5 s more, game time is 0.55 s and both variants have fired; a total still
// at 1 also shows that the unscaled one fired just once.
TEST(GraphFlow, DelayRunsInGameTimeUnlessUnscaled) {
    for (bool unscaled : {false, true}) {
        GraphFixture g;
        g.rt.time().timeScale = 0.5f;
        g.run(std::string(R"({
          "nodes": [
            {"id": "start", "type": "OnStart"},
            {"id": "wait", "type": "Delay", "defaults": {"seconds": 0.5, "unscaled": )") +
              (unscaled ? "true" : "false") + R"(}},
            {"id": "add", "type": "CallOperation", "settings": {"operation": "GraphProbe.Add"}, "defaults": {"amount": 1}}
          ],
          "connections": [{"from": "start.trigger", "to": "wait.enter"}, {"from": "wait.exit", "to": "add.enter"}]})");
        g.seconds(0.6f);
        EXPECT_EQ(g.probe->total, unscaled ? 1 : 0) << "unscaled " << unscaled;
        g.seconds(0.5f);
        EXPECT_EQ(g.probe->total, 1) << "unscaled " << unscaled;
    }
}

TEST(GraphFlow, GlobalEventsCarryTheirPayloadBetweenGraphs) {
    GraphFixture g;
    g.run(R"({
      "nodes": [
        {"id": "heard", "type": "OnGlobalEvent", "settings": {"name": "UnitMoneyString"}},
        {"id": "record", "type": "CallOperation", "settings": {"operation": "GraphProbe.Record"}}
      ],
      "connections": [{"from": "heard.trigger", "to": "record.enter"}, {"from": "heard.result", "to": "record.value"}]})");
    // The sender sits on another object and names no target: a global event is matched by name
    // alone. Its payload "250" is sent from a start node in the first frame, and the listener must
    // already hear it then. The call from C++ below comes second, which fixes the order of the
    // records.
    g.run(R"({
      "nodes": [
        {"id": "start", "type": "OnStart"},
        {"id": "raise", "type": "TriggerGlobalEvent", "defaults": {"name": "UnitMoneyString", "payload": "250"}}
      ],
      "connections": [{"from": "start.trigger", "to": "raise.enter"}]})",
          g.rt.createObject("Shop"));
    g.rt.frame(0.02f);
    triggerGlobalGraphEvent(g.rt, "UnitMoneyString", std::string("300"));
    ASSERT_EQ(g.probe->records.size(), 2u);
    EXPECT_EQ(*g.probe->records[0].asString(), "250");
    EXPECT_EQ(*g.probe->records[1].asString(), "300");
}

TEST(GraphFlow, RunawayGraphsStopWithAnErrorInsteadOfHanging) {
    struct Case {
        const char* what;
        const char* graph;
        const char* error;
    };
    // The first graph recurses through events: its send node has no target and so reaches its own
    // object. The second never leaves one run, since a and b lead to each other.
    const Case cases[] = {
        {"a custom event that sends itself",
         R"({"nodes": [
              {"id": "ping", "type": "OnCustomEvent", "defaults": {"name": "Ping"}},
              {"id": "again", "type": "SendCustomEvent", "defaults": {"name": "Ping"}}],
            "connections": [{"from": "ping.trigger", "to": "again.enter"}]})",
         "raised inside their own runs"},
        {"a control loop",
         R"({"nodes": [
              {"id": "ping", "type": "OnCustomEvent", "defaults": {"name": "Ping"}},
              {"id": "a", "type": "SetActive", "defaults": {"value": true}},
              {"id": "b", "type": "SetActive", "defaults": {"value": true}}],
            "connections": [{"from": "ping.trigger", "to": "a.enter"}, {"from": "a.exit", "to": "b.enter"},
                            {"from": "b.exit", "to": "a.enter"}]})",
         "without ending"},
    };
    for (const Case& c : cases) {
        GraphFixture g;
        g.run(c.graph);
        g.rt.frame(0.02f);
        // The call has to return for the test to go on; the checks after it then want the reason,
        // the file name and a node in the log.
        CustomEvent::trigger(g.host, "Ping");
        EXPECT_TRUE(g.log->contains(c.error)) << c.what;
        EXPECT_TRUE(g.log->contains("test.graph.json: node ")) << c.what;
    }
}

TEST(GraphFlow, LongChainsOfWaitsAreNotMistakenForRunaways) {
    // Each delay goes on from a fork of the run before it; a hundred in a row is a long
    // animation, not a loop.
    std::string nodes = R"({"id": "start", "type": "OnStart"},
        {"id": "add", "type": "CallOperation", "settings": {"operation": "GraphProbe.Add"}, "defaults": {"amount": 1}})";
    std::string links = R"({"from": "start.trigger", "to": "d0.enter"})";
    const int kDelays = 100;
    for (int i = 0; i < kDelays; ++i) {
        // Appended, not prefixed: GCC 12 warns falsely about "text" + std::string.
        std::string id = std::string("d").append(std::to_string(i));
        // The last delay leads to the add node instead of another delay: d0 goes to d1 and so on,
        // and d99 goes to add.
        std::string next =
            i + 1 < kDelays ? std::string("d").append(std::to_string(i + 1)) : std::string("add");
        // Each piece starts with a comma, so both lists must already hold an entry before the
        // loop.
        nodes.append(R"(, {"id": ")")
            .append(id)
            .append(R"(", "type": "Delay", "defaults": {"seconds": 0.01}})");
        links.append(R"(, {"from": ")")
            .append(id)
            .append(R"(.exit", "to": ")")
            .append(next)
            .append(R"(.enter"})");
    }
    GraphFixture g;
    g.run(R"({"nodes": [)" + nodes + R"(], "connections": [)" + links + "]}");
    // Each wait is half a frame long. Even if every one takes a whole 20 ms frame, 100 of them
    // need about 2 s, which leaves room within 3 s.
    g.seconds(3);
    EXPECT_EQ(g.probe->total, 1);
    EXPECT_TRUE(g.log->lines().empty()) << g.log->lines().front().text;
}

TEST(GraphFlow, TriggerEnterFiresWithTheColliderThatCameIn) {
    GraphFixture g;
    g.host->addComponent<BoxCollider>(Vec3(2, 2, 2))->setTrigger(true);
    g.run(R"({
      "nodes": [
        {"id": "touched", "type": "OnTriggerEnter"},
        {"id": "record", "type": "CallOperation", "settings": {"operation": "GraphProbe.Record"}}
      ],
      "connections": [
        {"from": "touched.trigger", "to": "record.enter"},
        {"from": "touched.other", "to": "record.value"}
      ]})");
    SceneObject* visitor = g.rt.createObject("Visitor");
    visitor->transform().setPosition({5, 0, 0});
    auto* shape = visitor->addComponent<BoxCollider>(Vec3(0.5f));
    // Being kinematic, the body stays where the test puts it instead of falling or being pushed.
    visitor->addComponent<RigidBody>()->setKinematic(true);
    g.seconds(0.1f);
    EXPECT_TRUE(g.probe->records.empty());

    // Every position is held for about five frames, so that physics can notice the overlap and
    // later its end.
    visitor->transform().setPosition({0.5f, 0, 0});
    g.seconds(0.1f);
    visitor->transform().setPosition({5, 0, 0});
    g.seconds(0.1f);
    ASSERT_EQ(g.probe->records.size(), 1u);  // in once; going out is no entry
    // The recorded value is the visitor's collider, not the trigger's own; object() on the same
    // value gives the object that carries it.
    EXPECT_EQ(g.probe->records[0].component(), shape);
    EXPECT_EQ(g.probe->records[0].object(), visitor);
    EXPECT_TRUE(g.log->lines().empty());
}
