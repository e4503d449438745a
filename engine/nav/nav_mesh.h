#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/nav_bake_settings.h"
#include "engine/nav/nav_tile_cache_support.h"

class dtNavMesh;
class dtTileCache;
struct dtTileCacheAlloc;

namespace engine {

class NavGeometry;

// A baked navigation mesh: the Detour polygon mesh and the tile cache it is rebuilt from when
// obstacles carve it. Made by bakeNavMesh; owned by the navigation world.
class NavMesh {
  public:
    // One voxel layer of one tile, as the baker hands it over.
    struct Layer {
        dtTileCacheLayerHeader header;
        std::vector<unsigned char> heights, areas, cons;
    };

    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Where the tiles lie: the grid's corner and each tile's size in cells.
    struct TileGrid {
        Vec3 origin{0, 0, 0};
        int cellsX = 0, cellsZ = 0;
    };

    // Sets up the tile cache and polygon mesh over the tile grid and builds the polygons of
    // every layer. Fails (with the reason) on a grid Detour cannot address.
    bool build(const NavBakeSettings& settings, const TileGrid& grid,
               const std::vector<Layer>& layers, std::string& error);

    dtNavMesh* detour() const { return mesh_; }
    const NavBakeSettings& settings() const { return settings_; }
    int polygonCount() const;

    // Obstacles cut holes into the walkable area. They are grown by the agent radius, like
    // walls are at bake time, and reach agentClimb below their base so that ground just under
    // them is cut too. A box turns about y only. Returns 0 when the obstacle was not taken.
    unsigned int addBoxObstacle(const Vec3& center, const Vec3& halfExtents, float yawRadians);
    unsigned int addCylinderObstacle(const Vec3& baseCenter, float radius, float height);
    void removeObstacle(unsigned int ref);
    // Rebuilds the tiles touched by obstacle changes so that queries see them at once.
    void updateObstacles();

  private:
    template <class Add>
    unsigned int requestObstacle(Add add);

    NavBakeSettings settings_;
    std::unique_ptr<dtTileCacheAlloc> alloc_;
    NavLayerStore store_;
    NavPolygonAreas areas_;
    dtTileCache* tileCache_ = nullptr;
    dtNavMesh* mesh_ = nullptr;
};

}  // namespace engine
