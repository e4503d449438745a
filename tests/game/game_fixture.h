#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/graph/value.h"
#include "game/character/character_rig.h"

namespace engine {
class Animator;
class BoxCollider;
class CharacterMotor;
class Puppet;
class ObjectTemplate;
namespace graph {
class GraphMachine;
}
}  // namespace engine

class EasyCharacterMove;
class PlayerBody;

namespace gametest {

// The character's layers, as the rig sets them.
constexpr int kCharacterLayer = CharacterRig::kCharacterLayer;
constexpr int kLimbLayer = CharacterRig::kLimbLayer;
constexpr float kFrame = 0.02f;

struct CharacterOptions {
    bool npc = false;
    bool ghost = false;
    // A computer-driven character without a navigation agent: the shipped guard.
    bool agent = true;
    // A computer-driven character moved by its motor and movement controller, as the player
    // is, instead of by its agent.
    bool motorDriven = false;
    // The state classes the body binds; tests that want none pick a prefix nothing uses.
    std::string prefix = "PlayerState";
};

// The parts of an assembled character.
struct Character {
    engine::SceneObject* root = nullptr;  // the whole character
    engine::SceneObject* bodyObject = nullptr;
    PlayerBody* body = nullptr;
    EasyCharacterMove* move = nullptr;
    engine::CharacterMotor* motor = nullptr;
    engine::Animator* animator = nullptr;
    engine::Puppet* puppet = nullptr;
};

// A character from the shipped template of its kind (player, hunter or ghost), named
// "Player", grown by its rig with the given state prefix.
Character AssembleCharacter(engine::Runtime& rt, const engine::Vec3& position,
                            const CharacterOptions& options = {},
                            engine::Transform* parent = nullptr);
// The same character found on an instance root.
Character CharacterOf(engine::SceneObject& root);

// The shipped player's (or hunter's) template.
std::shared_ptr<const engine::ObjectTemplate> CharacterTemplate(engine::Runtime& rt,
                                                                bool npc = false);

// Records what graphs hand it: one value per call (nothing when the event had none).
class GraphInbox : public engine::Component {
  public:
    std::vector<engine::graph::Value> values;

    int notes() const { return static_cast<int>(values.size()); }
    void Record(engine::graph::Value v) { values.push_back(std::move(v)); }
};

// A runtime with a settings store and analytics of its own and the character layers set up.
class GameScene {
  public:
    GameScene();
    ~GameScene();

    engine::ScopedLogCapture log;
    engine::Runtime rt;

    // A static floor whose top is at y = top, named "Floor".
    engine::BoxCollider* floor(const engine::Vec3& center = {0, 0, 0},
                               const engine::Vec3& size = {20, 1, 20}, float top = 0);
    // A graph machine on `on` running the JSON graph.
    engine::graph::GraphMachine* graph(engine::SceneObject& on, const std::string& json);
    // An object with an inbox whose graph records the custom event's first argument (or
    // nothing, for an event without arguments).
    GraphInbox* inbox(const std::string& name, const std::string& event, int argumentCount);
    // Sets a scene variable of the active scene to an object.
    void setVariable(const std::string& name, engine::SceneObject* object);

    void frames(int n) { rt.runFrames(n, kFrame); }
    void seconds(float s) { rt.runSeconds(s, kFrame); }

    const std::filesystem::path& analyticsFile() const { return analytics_; }
    // Error and warning lines logged so far.
    std::vector<std::string> problems();

  private:
    std::filesystem::path settings_;
    std::filesystem::path analytics_;
};

}  // namespace gametest
