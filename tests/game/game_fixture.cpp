/*
 * Builds the scenes and characters that the game tests share. A GameScene gives its runtime
 * settings and analytics files of its own and sets up the character layers; AssembleCharacter then
 * instantiates a shipped template, and CharacterOf collects the parts tests need from the result.
 * Graph helpers attach small graphs from JSON text, and an inbox joins a named event to
 * GraphInbox::Record so a test can see what was sent.
 */
#include "game/game_fixture.h"

#include <unistd.h>

#include "engine/anim/animator.h"
#include "engine/anim/ik/full_body_ik.h"
#include "engine/anim/puppet/puppet.h"
#include "engine/anim/rig/humanoid.h"
#include "engine/anim/state_behaviour.h"
#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "engine/assets/registrar.h"
#include "engine/core/settings_store.h"
#include "engine/graph/graph_loader.h"
#include "engine/graph/graph_machine.h"
#include "engine/graph/operation_registry.h"
#include "engine/graph/scene_variables.h"
#include "engine/motor/character_motor.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/services/outside_services.h"
#include "game/character/character_rig.h"
#include "game/character/player_bag.h"
#include "game/character/player_body.h"
#include "game/character/player_pose.h"
#include "game/movement/easy_character_move.h"

using namespace engine;

namespace gametest {

namespace {

// The shipped controller names this behaviour; until its class is registered a plain one
// stands in, so that loading stays quiet.
void ensureListenerBehaviour() {
    // Registers the plain class only when the name is free, so a real one registered earlier is
    // kept and repeated calls do nothing.
    if (!StateBehaviourRegistry::has("SingleAnimatorStateListener")) {
        StateBehaviourRegistry::add<StateBehaviour>("SingleAnimatorStateListener");
    }
}

// Registered during static initialisation, before a test runs, so the graphs made by inbox() can
// call the operation by this name.
const graph::OperationRegistrar kRecord("GraphInbox.Record", &GraphInbox::Record, {"value"});

// The process id keeps parallel test processes apart, and the counter keeps apart the files made
// within one process.
std::filesystem::path tempFile(const char* stem) {
    static int counter = 0;
    return std::filesystem::temp_directory_path() /
           (std::string(stem) + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) +
            ".db");
}

// The shipped template of the kind of character asked for.
std::shared_ptr<const ObjectTemplate> shippedCharacter(Runtime& rt, const CharacterOptions& o) {
    ensureListenerBehaviour();
    // The order decides: ghost wins over the other flags, and agent matters only for an npc. With
    // npc false and agent true the player's template is still chosen.
    const char* file = o.ghost   ? "templates/ghost.json"
                       : !o.npc  ? "templates/player.json"
                       : o.agent ? "templates/hunter.json"
                                 : "templates/guard.json";
    return rt.system<Assets>().loadTemplate(file);
}

}  // namespace

Character AssembleCharacter(Runtime& rt, const Vec3& position, const CharacterOptions& options,
                            Transform* parent) {
    auto shipped = shippedCharacter(rt, options);
    // A template that did not load gives an empty Character, so callers can test its pointers.
    if (!shipped) return {};
    SceneObject* root = nullptr;
    {
        // The rig grows the character when the batch closes; the state prefix goes in first.
        Runtime::CreationBatch batch(rt);
        root = shipped->instantiate(rt, position, Quat(1, 0, 0, 0), parent);
        root->setName("Player");
        if (auto* rig = root->getComponent<CharacterRig>()) rig->prefixName = options.prefix;
    }
    // Must come after the batch has closed, because the parts gathered here do not exist until the
    // rig has grown them.
    Character c = CharacterOf(*root);
    // Motor and movement are switched on together, and only when the character has both.
    if (options.motorDriven && c.motor && c.move) {
        c.motor->setEnabled(true);
        c.move->setEnabled(true);
    }
    return c;
}

Character CharacterOf(SceneObject& root) {
    Character c;
    c.root = &root;
    c.body = root.getComponentInChildren<PlayerBody>(true);
    // Without a PlayerBody only the root is filled in; the other parts are all reached through the
    // body.
    if (!c.body) return c;
    c.bodyObject = &c.body->object();
    c.move = c.body->moveController.get();
    c.motor = c.body->motor.get();
    c.animator = c.body->ani.get();
    c.puppet = c.body->puppet.get();
    return c;
}

// Sets only npc; every other option keeps its default.
std::shared_ptr<const ObjectTemplate> CharacterTemplate(Runtime& rt, bool npc) {
    CharacterOptions options;
    options.npc = npc;
    return shippedCharacter(rt, options);
}
GameScene::GameScene()
    : settings_(tempFile("game-settings")), analytics_(tempFile("game-analytics")) {
    rt.setSettingsStore(std::make_shared<SettingsStore>(settings_));
    rt.system<OutsideServices>().setAnalytics(std::make_unique<LocalAnalytics>(analytics_));
    CharacterRig::SetUpLayers(rt);
}

// Returns the text of warnings and errors in the order they were logged. An empty result means
// that neither was logged.
std::vector<std::string> GameScene::problems() {
    std::vector<std::string> out;
    for (const auto& line : log->lines()) {
        if (line.level == LogLevel::Error || line.level == LogLevel::Warning)
            out.push_back(line.text);
    }
    return out;
}

GameScene::~GameScene() {
    // The overload with an error code does not throw when a file cannot be removed, which matters
    // in a destructor.
    std::error_code ignored;
    std::filesystem::remove(settings_, ignored);
    std::filesystem::remove(analytics_, ignored);
}

BoxCollider* GameScene::floor(const Vec3& center, const Vec3& size, float top) {
    SceneObject* o = rt.createObject("Floor");
    // The height comes from top, and center.y is not used. A floor 1 thick with its top at 0 is
    // centred at y = -0.5.
    o->transform().setPosition({center.x, top - size.y / 2, center.z});
    return o->addComponent<BoxCollider>(size);
}

graph::GraphMachine* GameScene::graph(SceneObject& on, const std::string& json) {
    auto* m = on.addComponent<graph::GraphMachine>();
    m->setGraph(graph::parseGraph(json, on.name() + ".graph.json"));
    return m;
}

GraphInbox* GameScene::inbox(const std::string& name, const std::string& event, int argumentCount) {
    SceneObject* o = rt.createObject(name);
    auto* inbox = o->addComponent<GraphInbox>();
    // The event name is pasted into the JSON as it is, so it must not contain quotes or
    // backslashes. The value is wired only when there is an argument, and only the first one is
    // passed on, whatever the count.
    std::string json =
        R"({"nodes": [
        {"id": "on", "type": "OnCustomEvent", "settings": {"argumentCount": )" +
        std::to_string(argumentCount) + R"(}, "defaults": {"name": ")" + event +
        R"("}},
        {"id": "call", "type": "CallOperation", "settings": {"operation": "GraphInbox.Record"}}],
      "connections": [{"from": "on.trigger", "to": "call.enter"})" +
        (argumentCount > 0 ? R"(, {"from": "on.argument_0", "to": "call.value"})" : "") + "]}";
    graph(*o, json);
    return inbox;
}

void GameScene::setVariable(const std::string& name, SceneObject* object) {
    graph::SceneVariables::active(rt).set(name, graph::Value(object));
}

}  // namespace gametest
