/*
 * Checks how graph text and graph files become running machines, which faults are logged on the
 * way, and how nodes find the objects they name. A faulty node or connection is dropped with a
 * message that holds the file name and the JSON path, while text that is not a JSON object gives
 * no graph at all. Most tests then run a frame and look at the probe or at the objects, since
 * loading alone does not show what the graph would do.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "tests/engine/graph/graph_fixture.h"

using namespace engine;
using namespace engine::graph;
using graphtest::GraphFixture;

TEST(GraphLoading, FaultsAreReportedWithFileAndPathAndTheRestLoads) {
    // Indices in the reported paths count entries as written, from 0, including those left out:
    // 'add' is node 7 although several nodes before it are dropped. One fault can cause another:
    // node 4 is left out for its operation, so connection 5 finds no node 'lost'. Connection 1
    // fails because connection 0 already uses start.trigger, and connection 7 because Add returns
    // nothing and so has no result port.
    const char* faulty = R"({
      "nodes": [
        {"id": "start", "type": "OnStart"},
        {"id": "odd", "type": "Nope"},
        {"id": "start", "type": "Branch"},
        {"id": "shy", "type": "CallOperation", "settings": {"operation": "GraphProbe.Add"},
         "defaults": {"amount": "two", "nope": 1}},
        {"id": "lost", "type": "CallOperation", "settings": {"operation": "No.Such"}},
        {"id": "dotted.id", "type": "OnStart"},
        "not a node",
        {"id": "add", "type": "CallOperation", "settings": {"operation": "GraphProbe.Add"}, "defaults": {"amount": 5}},
        {"id": "delay", "type": "Delay", "settings": {"seconds": "soon"}, "defaults": {"unscaled": 1}}
      ],
      "connections": [
        {"from": "start.trigger", "to": "add.enter"},
        {"from": "start.trigger", "to": "shy.enter"},
        {"from": "add.exit", "to": "add.nope"},
        {"from": "add.exit", "to": "add.amount"},
        {"from": "ghost.exit", "to": "add.enter"},
        {"from": "lost.exit", "to": "add.enter"},
        {"from": "add", "to": "shy.enter"},
        {"from": "add.result", "to": "shy.amount"}
      ]})";
    GraphFixture g;
    g.run(faulty, nullptr, "bad.graph.json");
    const char* expected[] = {
        "bad.graph.json: /nodes/1/type: unknown node type 'Nope'",
        "bad.graph.json: /nodes/2/id: a second node 'start'",
        "bad.graph.json: /nodes/3/defaults/amount: expected a whole number",
        "bad.graph.json: /nodes/3/defaults/nope: 'shy' has no value input 'nope'",
        "bad.graph.json: /nodes/4: unknown operation 'No.Such'; the node is left out",
        "bad.graph.json: /nodes/5/id: node ids cannot contain '.'",
        "bad.graph.json: /nodes/6: a node is a JSON object",
        "bad.graph.json: /nodes/8/settings/seconds: 'Delay' has no setting 'seconds'",
        "bad.graph.json: /nodes/8/defaults/unscaled: expected true or false",
        "bad.graph.json: /connections/1/from: 'trigger' already leads elsewhere",
        "bad.graph.json: /connections/2/to: 'add' (CallOperation) has no port 'nope'",
        "bad.graph.json: /connections/3: cannot connect a control output to a value input",
        "bad.graph.json: /connections/4/from: no node 'ghost'",
        "bad.graph.json: /connections/5/from: no node 'lost'",
        "bad.graph.json: /connections/6/from: expected \"node.port\", got \"add\"",
        "bad.graph.json: /connections/7/from: 'add' (CallOperation) has no port 'result'",
    };
    for (const char* line : expected) EXPECT_TRUE(g.log->contains(line)) << line;
    // The loop above cannot notice extra messages; the exact count does, so each fault must be
    // reported once and nothing sound may be complained about.
    EXPECT_EQ(g.log->lines().size(), std::size(expected));

    // What was sound still runs.
    g.rt.frame(0.02f);
    // Connection 0 is the one that survives, so the total is the 5 from 'add'; 'shy' is never
    // entered.
    EXPECT_EQ(g.probe->total, 5);
}

TEST(GraphLoading, UnreadableFilesGiveNoGraphAndSayWhy) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {R"({"nodes": [ {"id": "a" )", "broken.json: /: malformed JSON"},
        {R"([1, 2])", "broken.json: /: a graph file holds one JSON object"},
    };
    for (const Case& c : cases) {
        ScopedLogCapture log;
        EXPECT_EQ(parseGraph(c.text, "broken.json"), nullptr) << c.text;
        EXPECT_TRUE(log->contains(c.error)) << c.text;
    }
    ScopedLogCapture log;
    // An object without a node list is a milder fault than the cases above: the result is an empty
    // graph, not null, and the log still tells what was expected.
    auto graph = parseGraph(R"({"connections": []})", "empty.json");
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->nodeCount(), 0u);
    EXPECT_TRUE(log->contains("empty.json: /nodes: expected the list of nodes"));

    // A machine whose file is missing says so and does nothing.
    GraphFixture g;
    auto* m =
        g.rt.createObject("UI")->addComponent<GraphMachine>();  // created without a file: nothing
    EXPECT_EQ(m->graph(), nullptr);
    SceneObject* late = g.rt.createObject("Late");
    // The file name has to be set before the machine is created in the active scene. While the
    // object is inactive the machine waits, and activating the object makes it read the file.
    late->setActive(false);
    late->addComponent<GraphMachine>()->graphFile = "/nonexistent/ui.graph.json";
    late->setActive(true);
    g.rt.frame(0.02f);
    EXPECT_TRUE(g.log->contains("/nonexistent/ui.graph.json: cannot read the graph file"));
}

TEST(GraphLoading, GraphFileOnAMachineLoadsWhenCreated) {
    std::string path = std::string(TEST_BINARY_DIR) + "/add-on-start.graph.json";
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before the machine reads it.
    std::ofstream(path) << R"({
      "nodes": [{"id": "start", "type": "OnStart"},
                {"id": "add", "type": "CallOperation", "settings": {"operation": "GraphProbe.Add"}, "defaults": {"amount": 3}}],
      "connections": [{"from": "start.trigger", "to": "add.enter"}]})";
    GraphFixture g;
    // Added to an active object, the machine would be created with graphFile still empty and load
    // nothing.
    g.host->setActive(false);
    g.host->addComponent<GraphMachine>()->graphFile = path;
    g.host->setActive(true);
    g.rt.frame(0.02f);
    EXPECT_EQ(g.probe->total, 3);
}

TEST(GraphLoading, ObjectPathsResolveInTheMachinesScene) {
    GraphFixture g;
    SceneObject* pages = g.rt.createObject("Pages");
    SceneObject* shop = g.rt.createObject("Shop", &pages->transform());
    shop->setActive(false);
    SceneObject* child = g.rt.createObject("Badge", &g.host->transform());
    SceneObject* byId = g.rt.createObject("Tagged");
    byId->setActive(false);
    // The resolver belongs to the class, not to one machine, so it would outlast this test. The
    // lambda holds a pointer to an object of this runtime, which is why the resolver is cleared
    // again after the frame. It answers only "#7"; the ordinary paths below still have to resolve
    // while it is set.
    GraphMachine::setObjectResolver(
        [byId](SceneObject&, std::string_view ref) { return ref == "#7" ? byId : nullptr; });
    // A target may be a plain string or an object with an "object" key, and "./" starts at the
    // machine's own object. The shop and tagged nodes give no value, which activates their
    // targets. The target that cannot be found comes last in the chain.
    g.run(R"({
      "nodes": [
        {"id": "start", "type": "OnStart"},
        {"id": "shop", "type": "SetActive", "defaults": {"target": "Pages/Shop"}},
        {"id": "badge", "type": "SetActive", "defaults": {"target": {"object": "./Badge"}, "value": false}},
        {"id": "tagged", "type": "SetActive", "defaults": {"target": "#7"}},
        {"id": "none", "type": "SetActive", "defaults": {"target": "Pages/Nope", "value": false}}
      ],
      "connections": [
        {"from": "start.trigger", "to": "shop.enter"}, {"from": "shop.exit", "to": "badge.enter"},
        {"from": "badge.exit", "to": "tagged.enter"}, {"from": "tagged.exit", "to": "none.enter"}
      ]})");
    g.rt.frame(0.02f);
    GraphMachine::setObjectResolver(nullptr);
    // Shop was inactive when it was looked up, so paths must find inactive objects too.
    EXPECT_TRUE(shop->activeSelf());
    EXPECT_FALSE(child->activeSelf());
    EXPECT_TRUE(byId->activeSelf());
    EXPECT_TRUE(g.host->activeSelf())
        << "a target that is not found is not the machine's own object";
    EXPECT_TRUE(g.log->contains("test.graph.json: no object 'Pages/Nope' in scene"));
}

TEST(GraphLoading, ButtonClickNodeFiresOnClicksOfItsButton) {
    GraphFixture g;
    SceneObject* ui = g.rt.createObject("UI");
    ui->addComponent<ui::Canvas>();
    SceneObject* start = g.rt.createObject("Start", &ui->transform());
    start->addComponent<ui::Image>();
    start->addComponent<ui::Button>();
    auto* events = g.rt.createObject("EventSystem")->addComponent<ui::EventSystem>();
    GraphMachine* m = g.run(R"({
      "nodes": [
        {"id": "click", "type": "OnButtonClick", "defaults": {"target": "UI/Start"}},
        {"id": "add", "type": "CallOperation", "settings": {"operation": "GraphProbe.Add"}, "defaults": {"amount": 1}}
      ],
      "connections": [{"from": "click.trigger", "to": "add.enter"}]})");
    // The frame starts the machine, so that it listens before the first click.
    g.rt.frame(0.02f);
    // The button was given no position of its own and is expected under the centre of the screen.
    Vec2 center{g.rt.screen().width * 0.5f, g.rt.screen().height * 0.5f};
    events->click(center);
    events->click(center);
    EXPECT_EQ(g.probe->total, 2);
    // Disabling the machine, with the button left as it is, must stop the node from hearing
    // clicks: the third click leaves the total at 2.
    m->setEnabled(false);
    events->click(center);
    EXPECT_EQ(g.probe->total, 2);
}
