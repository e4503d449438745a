/*
 * Turns baked voxel layers into a Detour polygon mesh and keeps it current as obstacles come and
 * go. build stores the layers in a tile cache and makes the first polygons from them. Obstacle
 * calls after that only queue requests, and updateObstacles carries them out by rebuilding the
 * affected tiles into the same mesh.
 */
#include "engine/nav/nav_mesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourTileCache.h>

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

namespace {
// Polygon refs are 32 bits: tile bits + polygon bits may not exceed 22 (10 stay for the salt).
constexpr int kRefBits = 22;
// Leaves at least 22 - 14 = 8 polygon bits, or 256 polygons per tile.
constexpr int kMaxTileBits = 14;
// Bound on tile rebuilds per update, far above what a frame of obstacle changes needs.
constexpr int kMaxRebuildsPerUpdate = 1024;
}  // namespace

NavMesh::NavMesh() : alloc_(std::make_unique<dtTileCacheAlloc>()) {}

// The body runs before the members are destroyed, so alloc_, store_ and areas_ still exist while
// the tile cache that points to them is freed. Both calls accept null, which covers a build that
// failed early.
NavMesh::~NavMesh() {
    dtFreeTileCache(tileCache_);
    dtFreeNavMesh(mesh_);
}

bool NavMesh::build(const NavBakeSettings& settings, const TileGrid& grid,
                    const std::vector<Layer>& layers, std::string& error) {
    settings_ = settings;
    const int tiles = std::max(1, static_cast<int>(layers.size()));
    // Each layer takes a tile slot, rounded up to a power of two: 100 layers need 128 slots, so 7
    // bits.
    const int tileBits = static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned>(tiles))));
    if (tileBits > kMaxTileBits) {
        error = std::to_string(layers.size()) +
                " tile layers are more than a navigation mesh can address; use larger cells";
        return false;
    }

    // The tile cache keeps the voxel layers and rebuilds polygons from them.
    dtTileCacheParams tcp{};
    dtVcopy(tcp.orig, &grid.origin.x);
    tcp.cs = settings.cellSize;
    tcp.ch = settings.cellHeight;
    tcp.width = grid.cellsX;
    tcp.height = grid.cellsZ;
    tcp.walkableHeight = settings.agentHeight;
    tcp.walkableRadius = settings.agentRadius;
    tcp.walkableClimb = settings.agentClimb;
    tcp.maxSimplificationError = settings.maxSimplificationError;
    tcp.maxTiles = 1 << tileBits;
    tcp.maxObstacles = std::max(1, settings.maxObstacles);
    tileCache_ = dtAllocTileCache();
    if (!tileCache_ || dtStatusFailed(tileCache_->init(&tcp, alloc_.get(), &store_, &areas_))) {
        error = "the tile cache could not be set up";
        return false;
    }

    dtNavMeshParams np{};
    dtVcopy(np.orig, &grid.origin.x);
    // The polygon mesh measures tiles in world units, the tile cache in cells. Origin and tile
    // size must agree, or the two would place the same tile coordinates differently.
    np.tileWidth = static_cast<float>(grid.cellsX) * settings.cellSize;
    np.tileHeight = static_cast<float>(grid.cellsZ) * settings.cellSize;
    np.maxTiles = 1 << tileBits;
    // Polygons get the bits that tiles leave, 16 at most: 7 tile bits leave 15, so 32768 polygons
    // per tile.
    np.maxPolys = 1 << std::min(16, kRefBits - tileBits);
    mesh_ = dtAllocNavMesh();
    if (!mesh_ || dtStatusFailed(mesh_->init(&np))) {
        error = "the polygon mesh could not be set up";
        return false;
    }

    // Hand every layer to the tile cache (which owns the copies), then build all polygons.
    for (const Layer& layer : layers) {
        // A copy, because Detour takes a non-const header pointer and the layers are const.
        dtTileCacheLayerHeader header = layer.header;
        unsigned char* data = nullptr;
        int size = 0;
        dtStatus status =
            dtBuildTileCacheLayer(&store_, &header, layer.heights.data(), layer.areas.data(),
                                  layer.cons.data(), &data, &size);
        if (dtStatusSucceed(status)) {
            status = tileCache_->addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr);
            // The flag passes ownership of data only when addTile succeeds; after a failure it is
            // still ours to free.
            if (dtStatusFailed(status)) dtFree(data);
        }
        if (dtStatusFailed(status)) {
            error = "tile (" + std::to_string(header.tx) + ", " + std::to_string(header.ty) +
                    ") layer " + std::to_string(header.tlayer) + " could not be stored";
            return false;
        }
    }
    // A separate pass, because a tile's polygons are built from all its stored layers, so the
    // upper ones must be in first.
    for (const Layer& layer : layers) {
        if (layer.header.tlayer != 0) continue;  // builds all layers of its tile
        if (dtStatusFailed(
                tileCache_->buildNavMeshTilesAt(layer.header.tx, layer.header.ty, mesh_))) {
            error = "the polygons of tile (" + std::to_string(layer.header.tx) + ", " +
                    std::to_string(layer.header.ty) + ") could not be built";
            return false;
        }
    }
    return true;
}

int NavMesh::polygonCount() const {
    if (!mesh_) return 0;
    int count = 0;
    // Through a const pointer the call picks Detour's public getTile; the non-const overload is
    // private. Slots without a header hold no tile.
    const dtNavMesh* mesh = mesh_;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        if (tile && tile->header) count += tile->header->polyCount;
    }
    return count;
}

template <class Add>
unsigned int NavMesh::requestObstacle(Add add) {
    if (!tileCache_) return 0;
    dtObstacleRef ref = 0;
    dtStatus status = add(&ref);
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
        // The request queue is full: apply what is queued and ask again.
        updateObstacles();
        status = add(&ref);
    }
    if (dtStatusFailed(status)) return 0;
    return ref;
}

unsigned int NavMesh::addBoxObstacle(const Vec3& center, const Vec3& halfExtents,
                                     float yawRadians) {
    const float grow = settings_.agentRadius;
    const float below = settings_.agentClimb;
    // Lowering the centre by half of below and growing the half height by as much moves only the
    // bottom: centre 1, half height 1 and climb 0.4 turn the span 0 to 2 into -0.4 to 2.
    const Vec3 c(center.x, center.y - below * 0.5f, center.z);
    const Vec3 h(halfExtents.x + grow, halfExtents.y + below * 0.5f, halfExtents.z + grow);
    return requestObstacle([&](dtObstacleRef* ref) {
        return tileCache_->addBoxObstacle(&c.x, &h.x, yawRadians, ref);
    });
}

unsigned int NavMesh::addCylinderObstacle(const Vec3& baseCenter, float radius, float height) {
    const float below = settings_.agentClimb;
    const Vec3 base(baseCenter.x, baseCenter.y - below, baseCenter.z);
    const float r = radius + settings_.agentRadius;
    // Adds back what the base was lowered by, so the top stays where it was.
    const float h = height + below;
    return requestObstacle(
        [&](dtObstacleRef* ref) { return tileCache_->addObstacle(&base.x, r, h, ref); });
}

void NavMesh::removeObstacle(unsigned int ref) {
    // A ref of 0 is what the add calls return on failure, so it can be passed here without a
    // check.
    if (!tileCache_ || ref == 0) return;
    if (dtStatusDetail(tileCache_->removeObstacle(ref), DT_BUFFER_TOO_SMALL)) {
        updateObstacles();
        tileCache_->removeObstacle(ref);
    }
}

void NavMesh::updateObstacles() {
    if (!tileCache_) return;
    bool upToDate = false;
    // Each update call rebuilds at most one tile, hence the loop. With nothing queued it ends
    // after one call; work beyond the bound stays queued for the next.
    for (int i = 0; i < kMaxRebuildsPerUpdate && !upToDate; ++i) {
        if (dtStatusFailed(tileCache_->update(0, mesh_, &upToDate))) {
            Log::error("Navigation mesh: rebuilding tiles under moved obstacles failed");
            return;
        }
    }
}

}  // namespace engine
