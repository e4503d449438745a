#pragma once
#include <memory>
#include <string>

#include "engine/nav/nav_bake_settings.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

class NavGeometry;

// Checks the settings; an empty string when they can be baked with, else what is wrong.
std::string validateNavBakeSettings(const NavBakeSettings& settings);

// Voxelises the geometry tile by tile (Recast), keeps the walkable voxel layers in a tile
// cache and builds the polygon mesh from them. Returns nothing, with the reason in error, when
// the settings are unusable or Recast fails; geometry without walkable ground gives a mesh
// without polygons.
std::unique_ptr<NavMesh> bakeNavMesh(const NavGeometry& geometry, const NavBakeSettings& settings,
                                     std::string& error);

}  // namespace engine
