#pragma once
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collision.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigid_body.h"

// Helpers over the physics world and the navigation mesh.
namespace Tamsel::TamselExtensions {

bool CompareLayer(engine::LayerMask mask, const engine::Collision& collision);
bool CompareLayer(engine::LayerMask mask, const engine::Collider& collider);

// Stops the body (linear velocity only) and freezes every axis; with once, the constraints
// it had are put back at once.
void Freeze(engine::RigidBody& body, bool once = true);
void FreezeChildren(engine::Transform& transform);

// A point of the navigation mesh (first area only) near a random point within radius of the
// transform; the zero vector when there is none.
engine::Vec3 RandomNavmeshLocation(engine::Transform& transform, float radius);
// The same, also set as the agent's destination.
engine::Vec3 RandomNavmeshLocation(engine::NavAgent& agent, float radius = 3);

}  // namespace Tamsel::TamselExtensions

namespace Tamsel::CommonTamsel {

// The transform hit by a ray against the mask, with the hit point; nothing on a miss.
engine::Transform* Raycast(engine::LayerMask mask, const engine::Vec3& begin,
                           const engine::Vec3& direction, float distance,
                           std::optional<engine::Vec3>& hitPosition);
engine::Transform* RaycastBetween(engine::LayerMask mask, const engine::Vec3& begin,
                                  const engine::Vec3& end,
                                  std::optional<engine::Vec3>& hitPosition);

// A random point over the navigation mesh's triangulation. Throws std::out_of_range on an
// empty mesh, as an indexed read would.
engine::Vec3 RandomNavMeshPosition();

}  // namespace Tamsel::CommonTamsel
