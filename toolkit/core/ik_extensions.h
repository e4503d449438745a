#pragma once
#include "engine/anim/ik/ik_effector.h"

namespace engine {
class InteractionSystem;
class Transform;
}  // namespace engine

namespace Tamsel::TamselPluginsExtensions {

// Sends an effector to the interaction object on target after delay seconds, interrupting
// what it was doing; with no target the effector's interaction stops at once. Nothing
// happens without an interaction system.
void TouchTo(engine::Transform* target, engine::FullBodyEffector effector,
             engine::InteractionSystem* interactionSystem, float delay = 0.1f);

}  // namespace Tamsel::TamselPluginsExtensions
