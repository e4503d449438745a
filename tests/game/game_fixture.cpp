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
    if (!StateBehaviourRegistry::has("SingleAnimatorStateListener")) {
        StateBehaviourRegistry::add<StateBehaviour>("SingleAnimatorStateListener");
    }
}

// A template root carrying this grows a fixture character when created.
class FixtureCharacter : public Component {
  public:
    bool npc = false;
    void onCreate() override {
        CharacterOptions options;
        options.npc = npc;
        AssembleCharacterOn(object(), options);
    }
};

const auto kFixtureCharacter =
    Registrar<FixtureCharacter>("FixtureCharacter").field("npc", &FixtureCharacter::npc);
const graph::OperationRegistrar kRecord("GraphInbox.Record", &GraphInbox::Record, {"value"});

std::filesystem::path tempFile(const char* stem) {
    static int counter = 0;
    return std::filesystem::temp_directory_path() /
           (std::string(stem) + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) +
            ".db");
}

// Two hand targets under the body.
PlayerPose::HandTargets handTargets(Runtime& rt, Transform& under, const char* name,
                                    const Vec3& left, const Vec3& right) {
    SceneObject* l = rt.createObject(std::string(name) + "Left", &under);
    l->transform().setLocalPosition(left);
    SceneObject* r = rt.createObject(std::string(name) + "Right", &under);
    r->transform().setLocalPosition(right);
    return {&l->transform(), &r->transform()};
}

}  // namespace

Character AssembleCharacterOn(SceneObject& root, const CharacterOptions& options) {
    ensureListenerBehaviour();
    Runtime& rt = root.runtime();
    Character c;
    c.root = &root;
    c.bodyObject = rt.createObject("Body", &root.transform());
    c.bodyObject->setLayer(kCharacterLayer);
    c.bodyObject->setTag("Character");
    buildHumanoidSkeleton(rt, c.bodyObject->transform());
    SceneObject* poseObject = rt.createObject("Pose", &c.bodyObject->transform());
    SceneObject* bagObject = rt.createObject("Bag", &c.bodyObject->transform());
    bagObject->transform().setLocalPosition({0, 1.2f, -0.3f});
    SceneObject* puppetObject = rt.createObject("Puppet", &root.transform());
    puppetObject->setLayer(kLimbLayer);
    {
        Runtime::CreationBatch batch(rt);
        CharacterMotorSettings settings;
        settings.capsuleRadius = 0.25f;
        settings.capsuleHeight = 1.8f;
        c.motor = c.bodyObject->addComponent<CharacterMotor>(settings);
        c.move = c.bodyObject->addComponent<EasyCharacterMove>();
        c.move->Motor = c.motor;
        c.animator = c.bodyObject->addComponent<Animator>();
        c.animator->controllerPath =
            std::string(TEST_ASSETS_DIR) + "/anim/character.controller.json";
        c.bodyObject->addComponent<FullBodyIk>();
        auto* pose = poseObject->addComponent<PlayerPose>();
        Transform& poseRoot = poseObject->transform();
        pose->alive = handTargets(rt, poseRoot, "Alive", {-0.3f, 1, 0.2f}, {0.3f, 1, 0.2f});
        pose->drag = handTargets(rt, poseRoot, "Drag", {-0.2f, 0.9f, -0.3f}, {0.2f, 0.9f, -0.3f});
        pose->holdUp = handTargets(rt, poseRoot, "HoldUp", {-0.15f, 2, 0}, {0.15f, 2, 0});
        pose->ghost = handTargets(rt, poseRoot, "Ghost", {-0.4f, 1.3f, 0.4f}, {0.4f, 1.3f, 0.4f});
        bagObject->addComponent<PlayerBag>();
        c.body = c.bodyObject->addComponent<PlayerBody>();
        c.body->NPC = options.npc;
        c.body->isGhost = options.ghost;
        c.body->prefixName = options.prefix;
        c.puppet = puppetObject->addComponent<Puppet>();
    }
    c.body->GetProperty();
    return c;
}

Character AssembleCharacter(Runtime& rt, const Vec3& position, const CharacterOptions& options,
                            Transform* parent) {
    SceneObject* root = rt.createObject("Player", parent);
    root->transform().setPosition(position);
    return AssembleCharacterOn(*root, options);
}

Character CharacterOf(SceneObject& root) {
    Character c;
    c.root = &root;
    c.body = root.getComponentInChildren<PlayerBody>(true);
    if (!c.body) return c;
    c.bodyObject = &c.body->object();
    c.move = c.body->moveController.get();
    c.motor = c.body->motor.get();
    c.animator = c.body->ani.get();
    c.puppet = c.body->puppet.get();
    return c;
}

std::shared_ptr<const ObjectTemplate> CharacterTemplate(Runtime& rt, bool npc) {
    std::string json =
        R"({"name": "Player", "components": [{"type": "FixtureCharacter", "fields": {"npc": )" +
        std::string(npc ? "true" : "false") + "}}]}";
    return rt.system<Assets>().templateFromText(json, "player.json");
}

GameScene::GameScene()
    : settings_(tempFile("game-settings")), analytics_(tempFile("game-analytics")) {
    rt.setSettingsStore(std::make_shared<SettingsStore>(settings_));
    rt.system<OutsideServices>().setAnalytics(std::make_unique<LocalAnalytics>(analytics_));
    rt.system<PhysicsWorld>().ignoreLayerCollision(kCharacterLayer, kLimbLayer);
}

std::vector<std::string> GameScene::problems() {
    std::vector<std::string> out;
    for (const auto& line : log->lines()) {
        if (line.level == LogLevel::Error || line.level == LogLevel::Warning)
            out.push_back(line.text);
    }
    return out;
}

GameScene::~GameScene() {
    std::error_code ignored;
    std::filesystem::remove(settings_, ignored);
    std::filesystem::remove(analytics_, ignored);
}

BoxCollider* GameScene::floor(const Vec3& center, const Vec3& size, float top) {
    SceneObject* o = rt.createObject("Floor");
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
