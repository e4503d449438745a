#pragma once

namespace Tamsel {

// Dynamic copies follow their object every frame; a static copy's matrix is fixed when it
// registers.
enum class MeshGPUType { Dynamic = 0, Static = 1 };

// The collider a scattered batch places at each of its copies.
enum class ColliderType { None = 0, Box = 1, Cap = 2, Sphere = 3 };

}  // namespace Tamsel
