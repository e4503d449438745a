/*
 * Exposes character actions to graphs as named operations. Each one resolves the scene object to
 * its PlayerBody, turns a state name into a PlayerType where it takes one, and then acts on that
 * body. A missing character or body makes a query return false and a command do nothing.
 */
#include "game/character/character_operations.h"

#include "engine/anim/rig/humanoid.h"
#include "engine/core/enum_info.h"
#include "engine/core/log.h"
#include "engine/graph/operation_registry.h"
#include "engine/physics/collider.h"
#include "game/character/player_body.h"
#include "game/character/player_body_ex.h"
#include "game/character/player_hits.h"

namespace {

using engine::graph::OperationRegistrar;

// Each registrar lists the parameter names in the order of the function's own parameters, so the
// two must change together.
const OperationRegistrar kIsPlayer("Character.IsPlayerCharacter",
                                   &CharacterOperations::IsPlayerCharacter, {"character"});
const OperationRegistrar kInState("Character.InState", &CharacterOperations::InState,
                                  {"character", "state"});
const OperationRegistrar kSetState("Character.SetState", &CharacterOperations::SetState,
                                   {"character", "state"});
const OperationRegistrar kRoutine("Character.StartStateRoutine",
                                  &CharacterOperations::StartStateRoutine, {"character", "state"});
const OperationRegistrar kHold("Character.Hold", &CharacterOperations::Hold,
                               {"character", "stuff"});
const OperationRegistrar kThrow("Character.ThrowStuff", &CharacterOperations::ThrowStuff,
                                {"character"});

// Where a held thing sits in the right hand.
const engine::Vec3 kInHand{0, 0, 0.1f};

PlayerBody* BodyOf(engine::SceneObject* character) {
    return character ? PlayerBodyEx::Of(*character) : nullptr;
}

// An unknown name is logged with the operation that used it and gives an empty result, which
// callers must test before dereferencing. The operation strings passed in repeat the registered
// names above.
std::optional<PlayerType> StateNamed(const std::string& operation, const std::string& name) {
    std::optional<PlayerType> state = engine::enumFromName<PlayerType>(name);
    if (!state) engine::Log::error(operation + ": no character state '" + name + "'");
    return state;
}

}  // namespace

bool CharacterOperations::IsPlayerCharacter(engine::SceneObject* character) {
    PlayerBody* body = BodyOf(character);
    // Both flags must be clear: a computer-driven body or a ghost does not count as the player.
    return body && !body->NPC && !body->isGhost;
}

bool CharacterOperations::InState(engine::SceneObject* character, std::string state) {
    PlayerBody* body = BodyOf(character);
    // The name is resolved even when there is no body, so a misspelt state is still logged.
    std::optional<PlayerType> want = StateNamed("Character.InState", state);
    return body && want && body->CurrentState() == *want;
}

void CharacterOperations::SetState(engine::SceneObject* character, std::string state) {
    PlayerBody* body = BodyOf(character);
    std::optional<PlayerType> want = StateNamed("Character.SetState", state);
    // With an argument CurrentState sets the state; without one, as in InState, it reads it.
    if (body && want) body->CurrentState(*want);
}

void CharacterOperations::StartStateRoutine(engine::SceneObject* character, std::string state) {
    PlayerBody* body = BodyOf(character);
    std::optional<PlayerType> want = StateNamed("Character.StartStateRoutine", state);
    if (body && want) body->StartStateRoutine(*want);
}

void CharacterOperations::Hold(engine::SceneObject* character, engine::SceneObject* stuff) {
    PlayerBody* body = BodyOf(character);
    if (!body || !stuff) return;
    engine::Transform* hand =
        engine::findHumanBone(body->transform(), engine::HumanBone::RightHand);
    // A rig without a right-hand bone carries the thing on the body's own transform. Parenting
    // comes first because the local position set next is relative to the new parent.
    stuff->transform().setParent(hand ? hand : &body->transform(), false);
    stuff->transform().setLocalPosition(kInHand);
    for (engine::Collider* c : stuff->getComponents<engine::Collider>()) c->setEnabled(false);
    // Things that implement IHoldStuff get to adjust themselves, as Bomb does by turning its rigid
    // body kinematic; others are simply carried.
    if (auto* held = stuff->getComponent<IHoldStuff>()) held->Hold();
    // Recorded on the body last, once the thing is attached and its colliders are off.
    body->throwStuff.push_back(stuff);
}

void CharacterOperations::ThrowStuff(engine::SceneObject* character) {
    if (PlayerBody* body = BodyOf(character)) body->ThrowStuff();
}
