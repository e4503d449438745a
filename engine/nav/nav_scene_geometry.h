#pragma once
#include <cstdint>

#include "engine/nav/nav_geometry.h"

namespace engine {

class Runtime;

// The static world of the loaded scenes as bake input: every live, solid collider that moves
// with no rigid body, on a layer in the mask. Left out are colliders of agents (they are what
// walks) and of enabled obstacles (they are cut in at run time), and objects on their way out.
// Mesh triangles face up when (b - a) x (c - a) points up.
NavGeometry collectStaticNavGeometry(Runtime& runtime, uint32_t layerMask = ~0u);

}  // namespace engine
