#pragma once
#include <string>

namespace engine {
class SceneObject;
}

// What level graphs may do with a character. `character` is any part of it: its capsule's
// object or a limb of its ragdoll, as a trigger reports it. A part of no character makes
// the questions false and the actions do nothing.
namespace CharacterOperations {

// The player's own character: neither computer-driven nor a ghost.
bool IsPlayerCharacter(engine::SceneObject* character);
// Whether its state is the one named ("Alive", "HoldHammer", ...).
bool InState(engine::SceneObject* character, std::string state);
void SetState(engine::SceneObject* character, std::string state);
// Starts the routine of the named state (the hammer's stand-still watch, say).
void StartStateRoutine(engine::SceneObject* character, std::string state);
// Puts a thing in its right hand and among its held things; while held, the thing's
// colliders are off so that its own motor does not bump into it.
void Hold(engine::SceneObject* character, engine::SceneObject* stuff);
// Drops everything it holds.
void ThrowStuff(engine::SceneObject* character);

}  // namespace CharacterOperations
