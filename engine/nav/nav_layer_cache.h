#pragma once
#include <vector>

#include "engine/nav/nav_bake_settings.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

class NavGeometry;

// The voxel layers of the last few bakes in this process, by the exact geometry and settings
// they were baked from: a level loaded again (a retry, the level played once more, another
// session in the same process) is voxelised once. Any change to a vertex, an index, an area
// or a setting is a different key, so what comes back is what a fresh bake would make.
// Safe to use from several threads.
class NavLayerCache {
  public:
    // The layers baked from this geometry with these settings, if kept; false otherwise.
    static bool find(const NavGeometry& geometry, const NavBakeSettings& settings,
                     std::vector<NavMesh::Layer>& layers);
    // Keeps the layers, dropping the oldest entry beyond the capacity.
    static void keep(const NavGeometry& geometry, const NavBakeSettings& settings,
                     const std::vector<NavMesh::Layer>& layers);
    static void clear();

    // Bakes kept at most: a game's levels, without letting a tool that bakes many
    // geometries hold them all.
    static constexpr size_t kCapacity = 16;
};

}  // namespace engine
