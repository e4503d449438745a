/*
 * Runs small graphs written as JSON and checks what each node type raises, changes on a page, logs
 * or waits for. Most graphs have the same shape: a custom event enters the node under test and the
 * node's output enters a counter, so the probe's total tells how often the output fired. Tests
 * load the graph, run a frame, fire the event and then step time where the node needs it. Event
 * nodes start from named global events instead, and value nodes are read through a recording
 * operation.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/graph/custom_event.h"
#include "engine/graph/graph_event_bus.h"
#include "engine/routine/routine_scheduler.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/opacity_group.h"
#include "tests/engine/graph/graph_fixture.h"
#include "toolkit/flow/event_manager.h"
#include "toolkit/flow/evt_units.h"

using namespace engine;
using namespace engine::graph;
using graphtest::GraphFixture;

namespace {

// Waits and routines for graphs to wait on.
WaitInstruction SecondsWait(float seconds) {
    return WaitInstruction::seconds(seconds);
}
std::shared_ptr<Enumerator> ThreeSteps() {
    return enumerate({WaitInstruction::seconds(0.1f), Value(), WaitInstruction::seconds(0.2f)});
}
// Lets a graph obtain a handle to a running routine. The routine runs on the component, so the
// host must carry a Waiter before Waiter.Sleep is called.
class Waiter : public Component {
  public:
    RoutineHandle Sleep(float seconds) { return startRoutine(*this, sleep(seconds)); }

  private:
    Routine sleep(float seconds) { co_await waitSeconds(seconds); }
};
// Registration happens in the constructors of these namespace-scope objects, before the tests run,
// so graphs can name the operations. The listed parameter names are the keys used under defaults
// in the JSON.
const OperationRegistrar kSecondsWait("Waits.Seconds", &SecondsWait, {"seconds"});
const OperationRegistrar kThreeSteps("Waits.ThreeSteps", &ThreeSteps);
const OperationRegistrar kSleep("Waiter.Sleep", &Waiter::Sleep, {"seconds"});

std::string wire(const std::string& from, const std::string& to) {
    return R"({"from": ")" + from + R"(", "to": ")" + to + R"("})";
}

// A graph of these nodes and connections beside a custom event "Go" (so tests decide when
// runs begin) and "count", which adds 1 to the probe's total each time it is entered.
std::string withGoAndCount(const std::string& nodes, const std::string& links) {
    // The fixed nodes end with a comma, so nodes must hold at least one object; links may be
    // empty.
    return R"({"nodes": [
        {"id": "go", "type": "OnCustomEvent", "defaults": {"name": "Go"}},
        {"id": "count", "type": "CallOperation", "settings": {"operation": "GraphProbe.Add"}, "defaults": {"amount": 1}},
        )" +
           nodes + R"(], "connections": [)" + links + "]}";
}

// One node, "node", entered on "Go"; each firing of its output counts.
std::string onGo(const std::string& node, const std::string& in = "enter",
                 const std::string& out = "exit") {
    // The node argument is the inside of a JSON object without its braces, starting at its type,
    // because the id is put in front of it here.
    return withGoAndCount(
        R"({"id": "node", )" + node + "}",
        wire("go.trigger", "node." + in) + ", " + wire("node." + out, "count.enter"));
}

void go(GraphFixture& g) {
    CustomEvent::trigger(g.host, "Go");
}

}  // namespace

TEST(EventManagerBoolUnits, RaisesItsEventByTypeThenGoesOn) {
    struct Case {
        // heard lists the expected calls in order; bool events carry their value, the others only
        // a name. The type may be given by name or number, and a number with no event, such as 7,
        // raises nothing but still fires the output.
        const char* node;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {R"("type": "EventManagerBoolUnits")", {"GameType True"}},  // myValue left at its default
        {R"("type": "EventManagerBoolUnits", "settings": {"type": "GameType"}, "defaults": {"myValue": false})",
         {"GameType False"}},
        {R"("type": "EventManagerBoolUnits", "settings": {"type": 1})", {"GameNext"}},
        {R"("type": "EventManagerBoolUnits", "settings": {"type": "GamePause"})",
         {"GamePause True"}},
        {R"("type": "EventManagerBoolUnits", "settings": {"type": "GameLevelUp"})",
         {"GameLevelUp"}},
        {R"("type": "EventManagerBoolUnits", "settings": {"type": 4}, "defaults": {"myValue": false})",
         {"PlayerDeath False"}},
        {R"("type": "EventManagerBoolUnits", "settings": {"type": 7})", {}},
    };
    for (const Case& c : cases) {
        GraphFixture g;
        std::vector<std::string> heard;
        auto said = [&](std::string what) {
            // what is captured by value because the parameter is gone once said returns.
            return [&heard, what](bool b) { heard.push_back(what + (b ? " True" : " False")); };
        };
        // The probe is passed as owner, so these listeners lapse with the fixture. The events are
        // static, and a later case must not call lambdas that refer to this case's heard.
        Tamsel::EventManager::GameType.add(said("GameType"), g.probe);
        Tamsel::EventManager::GamePause.add(said("GamePause"), g.probe);
        Tamsel::EventManager::PlayerDeath.add(said("PlayerDeath"), g.probe);
        Tamsel::EventManager::GameNext.add([&] { heard.push_back("GameNext"); }, g.probe);
        Tamsel::EventManager::GameLevelUp.add([&] { heard.push_back("GameLevelUp"); }, g.probe);
        g.run(onGo(c.node, "inputTrigger", "outputTrigger"));
        g.rt.frame(0.02f);
        go(g);
        EXPECT_EQ(heard, c.heard) << c.node;
        EXPECT_EQ(g.probe->total, 1) << c.node;
        EXPECT_TRUE(g.log->lines().empty()) << c.node;
    }
}

TEST(EventManagerTransformUnits, RaisesItsEventWithTheTransform) {
    GraphFixture g;
    SceneObject* head = g.rt.createObject("Head", &g.host->transform());
    std::vector<Transform*> players, enemies;
    Tamsel::EventManager::PlayerInfo.add([&](Transform* t) { players.push_back(t); }, g.probe);
    Tamsel::EventManager::EnemyDeath.add([&](Transform* t) { enemies.push_back(t); }, g.probe);
    // The path ./Head is resolved from the host, which is Head's parent. The second graph uses a
    // type that raises neither event, so one transform is heard, while a single Go starts both
    // graphs and brings the total to 2.
    g.run(onGo(
        R"("type": "EventManagerTransformUnits", "settings": {"type": "PlayerInfo"}, "defaults": {"myValue": "./Head"})",
        "inputTrigger", "outputTrigger"));
    g.run(onGo(R"("type": "EventManagerTransformUnits", "settings": {"type": 9})", "inputTrigger",
               "outputTrigger"));
    g.rt.frame(0.02f);
    go(g);
    EXPECT_EQ(players, (std::vector<Transform*>{&head->transform()}));
    EXPECT_TRUE(enemies.empty());
    EXPECT_EQ(g.probe->total, 2);
}

TEST(GraphEventNodes, ListenToTheirNamedEventsAndPassThePayload) {
    struct Case {
        const char* node;
        const char* event;
        Value payload;
        const char* notHeard;  // an event of another node type that must not fire it
    };
    GraphFixture outer;  // for the transform payload
    // The payload is a pointer into this outer scene, which therefore has to outlive the loop
    // below.
    SceneObject* player = outer.rt.createObject("Player");
    const Case cases[] = {
        {R"("type": "EvtUnitString")", "UnitLevelString", std::string("Level 4"),
         "UnitMoneyString"},
        {R"("type": "EvtUnitString", "settings": {"type": "Money"})", "UnitMoneyString",
         std::string("120"), "UnitLevelString"},
        {R"("type": "EvtUnitString", "settings": {"type": 5})", "Test", std::string("odd"),
         "UnitLevelString"},
        {R"("type": "EvtUnitTransform")", "UnitTransform", &player->transform(), "UnitLevelString"},
        {R"("type": "EventMangerUnitBool")", "EventMangerUnitBool", true, "UnitTransform"},
    };
    for (const Case& c : cases) {
        GraphFixture g;
        g.run(std::string(R"({"nodes": [
            {"id": "node", )") +
              c.node + R"(},
            {"id": "record", "type": "CallOperation", "settings": {"operation": "GraphProbe.Record"}}],
          "connections": [{"from": "node.trigger", "to": "record.enter"}, {"from": "node.result", "to": "record.value"}]})");
        g.rt.frame(0.02f);
        // The foreign event goes first: had the node heard it too, there would be two records.
        triggerGlobalGraphEvent(g.rt, c.notHeard, std::string("not for this node"));
        triggerGlobalGraphEvent(g.rt, c.event, c.payload);
        ASSERT_EQ(g.probe->records.size(), 1u) << c.node;
        EXPECT_EQ(g.probe->records[0].describe(), c.payload.describe()) << c.node;
    }
    EXPECT_EQ(Tamsel::EvtNames::UnitTransform, "UnitTransform");
}

TEST(DoPageFade, ExitFiresAtOnceAndAtTheEndUnlessNotImmediately) {
    struct Case {
        const char* defaults;
        int atStart, atEnd;
    };
    // By default the output fires once on entry and once when the fade ends, so the total is 1,
    // then 2. With immediately off only the second firing remains: 0, then 1.
    const Case cases[] = {
        {R"({"target": "Page"})", 1, 2},
        {R"({"target": "Page", "immediately": false})", 0, 1},
    };
    for (const Case& c : cases) {
        GraphFixture g;
        auto* page = g.rt.createObject("Page")->addComponent<ui::OpacityGroup>();
        g.run(
            onGo(std::string(R"("type": "DoPageFade", "settings": {"type": "Out"}, "defaults": )") +
                 c.defaults));
        g.rt.frame(0.02f);
        go(g);
        EXPECT_EQ(g.probe->total, c.atStart) << c.defaults;
        // After 0.12 s the fade is about half done, and the further 0.16 s take it past its end.
        // The extra second at the bottom shows that the output does not fire again.
        g.seconds(0.12f);
        EXPECT_GT(page->alpha, 0.4f);
        EXPECT_LT(page->alpha, 0.6f);  // linear by default
        EXPECT_EQ(g.probe->total, c.atStart) << c.defaults;
        g.seconds(0.16f);
        EXPECT_EQ(page->alpha, 0);
        EXPECT_EQ(g.probe->total, c.atEnd) << c.defaults;
        g.seconds(1);
        EXPECT_EQ(g.probe->total, c.atEnd) << c.defaults;
    }
}

TEST(DoPageFade, PageWithoutAnOpacityGroupIsReportedAndGoesOnOnce) {
    GraphFixture g;
    g.rt.createObject("Page");
    g.run(onGo(R"("type": "DoPageFade", "defaults": {"target": "Page"})"));
    g.rt.frame(0.02f);
    go(g);
    // One firing and not two, although immediately is left at its default: with no fade there is
    // no end to report.
    EXPECT_EQ(g.probe->total, 1);
    EXPECT_TRUE(
        g.log->contains("test.graph.json: node 'node' (DoPageFade): no opacity group on 'Page'"));
}

TEST(DoPageMove, ShownPlaceNeedsNoScalerAndOffScreenUsesTheParentsReference) {
    struct Case {
        // Holds the settings object and also the defaults that follow it, since the string is
        // pasted right after the settings key.
        const char* settings;
        bool scaler;
        Vec3 destination;
        const char* error;
    };
    // Shown pages go to the origin. Hidden ones move by the parent's reference size of 1080 by
    // 1920: Left to x 1080, Right to x -1080, Top to y 1920 and type 3 to y -1920, while type 8
    // ends at the origin. Without a scaler the page stays at its start, (300, 40, 0).
    const Case cases[] = {
        {R"({"type": "Left"}, "defaults": {"target": "Canvas/Page"})", false, {0, 0, 0}, nullptr},
        {R"({"type": "Left"}, "defaults": {"target": "Canvas/Page", "InOrOut": false})",
         true,
         {1080, 0, 0},
         nullptr},
        {R"({"type": "Right"}, "defaults": {"target": "Canvas/Page", "InOrOut": false})",
         true,
         {-1080, 0, 0},
         nullptr},
        {R"({"type": "Top"}, "defaults": {"target": "Canvas/Page", "InOrOut": false})",
         true,
         {0, 1920, 0},
         nullptr},
        {R"({"type": 3}, "defaults": {"target": "Canvas/Page", "InOrOut": false})",
         true,
         {0, -1920, 0},
         nullptr},
        {R"({"type": 8}, "defaults": {"target": "Canvas/Page", "InOrOut": false})",
         true,
         {0, 0, 0},
         nullptr},
        {R"({"type": "Top"}, "defaults": {"target": "Canvas/Page", "InOrOut": false})",
         false,
         {300, 40, 0},
         "no canvas scaler on 'Canvas'"},
    };
    for (const Case& c : cases) {
        GraphFixture g;
        SceneObject* canvas = g.rt.createObject("Canvas");
        if (c.scaler) canvas->addComponent<ui::CanvasScaler>()->referenceResolution = {1080, 1920};
        SceneObject* page = g.rt.createObject("Page", &canvas->transform());
        page->transform().setLocalPosition({300, 40, 0});
        g.run(onGo(std::string(R"("type": "DoPageMove", "settings": )") + c.settings));
        g.rt.frame(0.02f);
        go(g);
        g.seconds(0.3f);
        Vec3 p = page->transform().localPosition();
        EXPECT_NEAR(glm::distance(p, c.destination), 0, 1e-3f)
            << c.settings << " scaler " << c.scaler;
        if (c.error) {
            EXPECT_TRUE(g.log->contains(c.error)) << c.settings;
            EXPECT_EQ(g.probe->total, 1);
        } else {
            // The text after << is evaluated only when the check fails, so front() is not called
            // on an empty log.
            EXPECT_TRUE(g.log->lines().empty())
                << c.settings << ": " << g.log->lines().front().text;
            EXPECT_EQ(g.probe->total, 2);
        }
    }
}

TEST(DoPageScale, ScalesThePageInAndOut) {
    for (auto [type, from, to] : {std::tuple{"In", 0.0f, 1.0f}, std::tuple{"Out", 1.0f, 0.0f}}) {
        GraphFixture g;
        SceneObject* page = g.rt.createObject("Page");
        page->transform().setLocalScale(Vec3(from));
        g.run(onGo(
            std::string(R"("type": "DoPageScale", "settings": {"type": ")") + type +
            R"(", "ease": "OutBack"}, "defaults": {"target": "Page", "time": 0.5, "immediately": false})"));
        g.rt.frame(0.02f);
        go(g);
        // OutBack overshoots its target on the way, so the exact comparison after 0.52 s of a 0.5
        // s tween requires it to land on the end value.
        g.seconds(0.52f);
        EXPECT_EQ(page->transform().localScale(), Vec3(to)) << type;
        EXPECT_EQ(g.probe->total, 1) << type;
    }
}

TEST(ListRandom, PicksEveryElementOfTheListAndReportsAnEmptyOne) {
    GraphFixture g;
    // A fixed seed makes the 60 picks repeatable, so seeing all three elements does not depend on
    // luck from run to run.
    Random::seed(1234);
    // pick has no entering wire; it is evaluated when record reads its value, so each Go gives one
    // pick.
    g.run(withGoAndCount(
        R"({"id": "pick", "type": "ListRandom", "defaults": {"list": [10, 20, 30]}},
           {"id": "record", "type": "CallOperation", "settings": {"operation": "GraphProbe.Record"}})",
        wire("go.trigger", "record.enter") + ", " + wire("pick.one", "record.value")));
    g.rt.frame(0.02f);
    for (int i = 0; i < 60; ++i) go(g);
    std::set<int> seen;
    for (const Value& v : g.probe->records) seen.insert(v.asInt().value_or(-1));
    EXPECT_EQ(seen, (std::set<int>{10, 20, 30}));
    EXPECT_TRUE(g.log->lines().empty());

    GraphFixture empty;
    empty.run(R"({"nodes": [
        {"id": "go", "type": "OnCustomEvent", "defaults": {"name": "Go"}},
        {"id": "pick", "type": "ListRandom", "defaults": {"list": []}},
        {"id": "record", "type": "CallOperation", "settings": {"operation": "GraphProbe.Record"}}],
      "connections": [{"from": "go.trigger", "to": "record.enter"}, {"from": "pick.one", "to": "record.value"}]})");
    empty.rt.frame(0.02f);
    go(empty);
    // The run is not cut short by the empty list: record is still entered, with no value, and the
    // error is logged.
    ASSERT_EQ(empty.probe->records.size(), 1u);
    EXPECT_TRUE(empty.probe->records[0].isNone());
    EXPECT_TRUE(empty.log->contains("node 'pick' (ListRandom): needs a non-empty list"));
}

TEST(YieldNode, WaitsOnItsWaitObjectThenExits) {
    struct Case {
        const char* what;
        const char* make;  // the node making the wait object, and where it goes
        const char* port;
        const char* type;
        float before, after;  // not yet exited at `before` seconds, exited at `after`
    };
    // Each window brackets the wait: one of 0.3 s must still hold at 0.26 and be over by 0.34. The
    // three steps contain 0.1 + 0.2 = 0.3 s of timed waits and are expected to be unfinished at
    // 0.3. A before of -1 means the exit must come during go itself, with no time passed.
    const Case cases[] = {
        {"an instruction",
         R"("settings": {"operation": "Waits.Seconds"}, "defaults": {"seconds": 0.3})",
         "instruction", "YieldInstruction", 0.26f, 0.34f},
        {"a routine", R"("settings": {"operation": "Waiter.Sleep"}, "defaults": {"seconds": 0.4})",
         "coroutine", "Coroutine", 0.36f, 0.46f},
        {"an enumerator of three steps", R"("settings": {"operation": "Waits.ThreeSteps"})",
         "enumerator", "Enumerator", 0.3f, 0.38f},
        {"nothing for an unknown type", R"("settings": {"operation": "Waits.ThreeSteps"})",
         "enumerator", "6", -1, 0},
    };
    for (const Case& c : cases) {
        GraphFixture g;
        g.host->addComponent<Waiter>();
        // Numeric types go into the JSON bare and names in quotes, so 6 is read as a number.
        std::string type = isdigit(c.type[0]) ? c.type : std::string("\"") + c.type + "\"";
        // The wait object is made first, on the same run.
        std::string graph = withGoAndCount(
            std::string(R"({"id": "make", "type": "CallOperation", )") + c.make + "}, " +
                R"({"id": "node", "type": "YieldNode", "settings": {"type": )" + type + "}}",
            wire("go.trigger", "make.enter") + ", " + wire("make.exit", "node.enter") + ", " +
                wire("make.result", std::string("node.") + c.port) + ", " +
                wire("node.exit", "count.enter"));
        g.run(graph);
        g.rt.frame(0.02f);
        go(g);
        if (c.before >= 0) {
            g.seconds(c.before);
            EXPECT_EQ(g.probe->total, 0) << c.what;
            // Steps only the rest, so the time passed is after and not before + after.
            g.seconds(c.after - c.before);
        }
        EXPECT_EQ(g.probe->total, 1) << c.what;
        EXPECT_TRUE(g.log->lines().empty()) << c.what << ": " << g.log->lines().front().text;
    }
}
