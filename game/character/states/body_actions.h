#pragma once
#include <functional>
#include <string>

#include "engine/core/handle.h"

namespace engine {
class Animator;
class Collider;
class Component;
class FullBodyIk;
class Transform;
}  // namespace engine

namespace Tamsel {
class EasyCharacterMoveBase;
}

class PlayerBody;

// Small operations on a body that several states share.
namespace BodyActions {

// The body's top speed, and its movement controller's with it.
void SetTopSpeed(PlayerBody& body, float speed);

// Tells the user-interface graph that a catch (or a held hammer) starts or ends.
void SendCatching(const PlayerBody& body, bool catching);

// Aims both hand effectors of the body's full-body IK at the targets.
void AimHands(engine::FullBodyIk& ik, engine::Transform* left, engine::Transform* right);
void SetHandWeights(engine::FullBodyIk& ik, float weight);

// The camera rig follows the floor piece the player stands on.
void FollowFloor(engine::Collider& hitCollider);

// The character the input driver steers now, or nothing.
Tamsel::EasyCharacterMoveBase* SteeredCharacter();

// Clears the body's catchBody after the delay: the body just let go of or bashed cannot be
// caught at once.
void ClearCatchBodyAfter(PlayerBody& body, float seconds);

// Adds handlers to the enter and exit events of every state listener on the animator. They
// are bound to owner and skipped once it is gone; an empty handler is not added.
using StateHandler = std::function<void(int, std::string)>;
void ListenToAnimatorStates(engine::Animator& animator, const engine::Component& owner,
                            const StateHandler& onEnter, const StateHandler& onExit);

}  // namespace BodyActions
