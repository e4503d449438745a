#include "engine/nav/nav_mesh_baker.h"

#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_layer_cache.h"
#include "engine/nav/nav_tile_cache_support.h"

namespace engine {

namespace {

// The most tiles a mesh can address (each may hold several layers).
constexpr double kMaxBakeTiles = 1 << 14;
constexpr int kMaxBakeThreads = 8;
// Voxel tops lie up to a cell above the surface they stand for (rasterising rounds up).
constexpr float kHalfCellLift = 0.5f;

// Collects Recast's error messages so that a failed bake says why.
class BakeContext final : public rcContext {
  public:
    BakeContext() : rcContext(true) { enableTimer(false); }
    std::string lastError;

  protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<size_t>(len));
    }
};

struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct LayerSetDeleter {
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};

// The voxel grid in cell units, derived once from the settings and the level's size.
struct Grid {
    rcConfig cfg{};
    int tilesX = 0, tilesZ = 0;
    int cellsX = 0, cellsZ = 0;  // per tile
};

// Splits a run of cells into the fewest tiles of at most maxCells, all of one size, so that
// no tile reaches far past the level (every cell costs, used or not).
void splitIntoTiles(int cells, int maxCells, int& tiles, int& tileCells) {
    tiles = std::max(1, (cells + maxCells - 1) / maxCells);
    tileCells = std::max(1, (cells + tiles - 1) / tiles);
}

Grid makeGrid(const NavGeometry& geometry, const NavBakeSettings& s) {
    Grid g;
    rcConfig& c = g.cfg;
    c.cs = s.cellSize;
    c.ch = s.cellHeight;
    c.walkableSlopeAngle = s.agentMaxSlope;
    c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
    c.walkableClimb = static_cast<int>(std::floor(s.agentClimb / c.ch));
    c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
    c.maxSimplificationError = s.maxSimplificationError;
    int gw = 0, gh = 0;
    const Vec3 bmin = geometry.boundsMin(), bmax = geometry.boundsMax();
    rcCalcGridSize(&bmin.x, &bmax.x, c.cs, &gw, &gh);
    splitIntoTiles(gw, s.tileSize, g.tilesX, g.cellsX);
    splitIntoTiles(gh, s.tileSize, g.tilesZ, g.cellsZ);
    // The border lets walls just outside a tile erode its walkable area correctly.
    c.borderSize = c.walkableRadius + 3;
    c.width = g.cellsX + c.borderSize * 2;
    c.height = g.cellsZ + c.borderSize * 2;
    return g;
}

// Marks each triangle walkable (with its area) or not, once for the whole soup.
std::vector<unsigned char> triangleAreas(BakeContext& ctx, const NavGeometry& geometry,
                                         float slope) {
    const int triangles = geometry.triangleCount();
    std::vector<unsigned char> walkable(static_cast<size_t>(triangles), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, slope, geometry.vertices().data(),
                            static_cast<int>(geometry.vertices().size() / 3),
                            geometry.indices().data(), triangles, walkable.data());
    for (int i = 0; i < triangles; ++i) {
        const int area = geometry.areas()[static_cast<size_t>(i)];
        if (walkable[static_cast<size_t>(i)] == RC_NULL_AREA || area == kNavNotWalkableArea) {
            walkable[static_cast<size_t>(i)] = RC_NULL_AREA;
        } else {
            walkable[static_cast<size_t>(i)] = navVoxelArea(area);
        }
    }
    return walkable;
}

// Voxelises one tile (with its border) and appends its walkable layers.
bool rasterizeTile(BakeContext& ctx, const NavGeometry& geometry, const Grid& grid,
                   const std::vector<unsigned char>& areas, int tx, int tz,
                   std::vector<NavMesh::Layer>& out, std::string& error) {
    rcConfig cfg = grid.cfg;
    const Vec3 gmin = geometry.boundsMin(), gmax = geometry.boundsMax();
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    const float tileX = static_cast<float>(grid.cellsX) * cfg.cs;
    const float tileZ = static_cast<float>(grid.cellsZ) * cfg.cs;
    cfg.bmin[0] = gmin.x + static_cast<float>(tx) * tileX - border;
    // Half a cell below the geometry, so that a surface lands mid-cell instead of on a cell
    // boundary, where rounding would lift it by a whole cell; the layers are lowered back.
    cfg.bmin[1] = gmin.y - kHalfCellLift * cfg.ch;
    cfg.bmin[2] = gmin.z + static_cast<float>(tz) * tileZ - border;
    cfg.bmax[0] = gmin.x + static_cast<float>(tx + 1) * tileX + border;
    cfg.bmax[1] = gmax.y;
    cfg.bmax[2] = gmin.z + static_cast<float>(tz + 1) * tileZ + border;

    // Only triangles that reach into the tile are rasterised.
    const std::vector<float>& v = geometry.vertices();
    const std::vector<int>& idx = geometry.indices();
    std::vector<int> tris;
    std::vector<unsigned char> triAreas;
    for (int t = 0; t < geometry.triangleCount(); ++t) {
        float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
        for (int k = 0; k < 3; ++k) {
            const size_t vi = static_cast<size_t>(idx[static_cast<size_t>(t * 3 + k)]) * 3;
            minX = std::min(minX, v[vi]);
            maxX = std::max(maxX, v[vi]);
            minZ = std::min(minZ, v[vi + 2]);
            maxZ = std::max(maxZ, v[vi + 2]);
        }
        if (maxX < cfg.bmin[0] || minX > cfg.bmax[0] || maxZ < cfg.bmin[2] || minZ > cfg.bmax[2]) {
            continue;
        }
        tris.insert(tris.end(), idx.begin() + t * 3, idx.begin() + t * 3 + 3);
        triAreas.push_back(areas[static_cast<size_t>(t)]);
    }
    if (tris.empty()) return true;

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        error = "out of memory for the voxel grid";
        return false;
    }
    if (!rcRasterizeTriangles(&ctx, v.data(), static_cast<int>(v.size() / 3), tris.data(),
                              triAreas.data(), static_cast<int>(triAreas.size()), *solid,
                              cfg.walkableClimb)) {
        error = "rasterising failed: " + ctx.lastError;
        return false;
    }

    // Step-up edges stay walkable, ledges and spans without head room do not.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    std::unique_ptr<rcHeightfieldLayerSet, LayerSetDeleter> lset(rcAllocHeightfieldLayerSet());
    if (!chf || !lset ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) ||
        !rcBuildHeightfieldLayers(&ctx, *chf, cfg.borderSize, cfg.walkableHeight, *lset)) {
        error = "building voxel layers failed: " + ctx.lastError;
        return false;
    }

    for (int i = 0; i < lset->nlayers; ++i) {
        const rcHeightfieldLayer& l = lset->layers[i];
        NavMesh::Layer layer;
        dtTileCacheLayerHeader& h = layer.header;
        h.magic = DT_TILECACHE_MAGIC;
        h.version = DT_TILECACHE_VERSION;
        h.tx = tx;
        h.ty = tz;
        h.tlayer = i;
        rcVcopy(h.bmin, l.bmin);
        rcVcopy(h.bmax, l.bmax);
        h.bmin[1] -= kHalfCellLift * cfg.ch;
        h.bmax[1] -= kHalfCellLift * cfg.ch;
        h.width = static_cast<unsigned char>(l.width);
        h.height = static_cast<unsigned char>(l.height);
        h.minx = static_cast<unsigned char>(l.minx);
        h.maxx = static_cast<unsigned char>(l.maxx);
        h.miny = static_cast<unsigned char>(l.miny);
        h.maxy = static_cast<unsigned char>(l.maxy);
        h.hmin = static_cast<unsigned short>(l.hmin);
        h.hmax = static_cast<unsigned short>(l.hmax);
        const size_t cells = static_cast<size_t>(l.width) * static_cast<size_t>(l.height);
        layer.heights.assign(l.heights, l.heights + cells);
        layer.areas.assign(l.areas, l.areas + cells);
        layer.cons.assign(l.cons, l.cons + cells);
        out.push_back(std::move(layer));
    }
    return true;
}

// Tiles are voxelised independently, so they are shared out over worker threads that the
// bake waits for; the layers come out in tile order whatever thread made them.
bool rasterizeTiles(const NavGeometry& geometry, const Grid& grid,
                    const std::vector<unsigned char>& areas, std::vector<NavMesh::Layer>& layers,
                    std::string& error) {
    const int tileCount = grid.tilesX * grid.tilesZ;
    std::vector<std::vector<NavMesh::Layer>> perTile(static_cast<size_t>(tileCount));
    std::vector<std::string> errors(static_cast<size_t>(tileCount));
    std::atomic<int> next{0};
    auto work = [&] {
        BakeContext ctx;
        for (int i; (i = next.fetch_add(1)) < tileCount;) {
            const size_t slot = static_cast<size_t>(i);
            try {
                if (!rasterizeTile(ctx, geometry, grid, areas, i % grid.tilesX, i / grid.tilesX,
                                   perTile[slot], errors[slot]) &&
                    errors[slot].empty()) {
                    errors[slot] = "tile " + std::to_string(i) + " failed";
                }
            } catch (const std::exception& e) {
                errors[slot] = e.what();
            }
        }
    };
    const int hardware = static_cast<int>(std::thread::hardware_concurrency());
    const int workers = std::clamp(hardware, 1, std::min(kMaxBakeThreads, tileCount));
    std::vector<std::thread> helpers;
    try {
        for (int w = 1; w < workers; ++w) helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: the ones running (and this one) do the rest.
    }
    work();
    for (std::thread& t : helpers) t.join();

    for (size_t i = 0; i < perTile.size(); ++i) {
        if (!errors[i].empty()) {
            error = errors[i];
            return false;
        }
        for (NavMesh::Layer& l : perTile[i]) layers.push_back(std::move(l));
    }
    return true;
}

}  // namespace

std::string validateNavBakeSettings(const NavBakeSettings& s) {
    if (!(s.cellSize > 0)) return "cellSize must be above 0";
    if (!(s.cellHeight > 0)) return "cellHeight must be above 0";
    if (s.tileSize < 8 || s.tileSize > 255) return "tileSize must lie in [8, 255] cells";
    if (!(s.agentRadius >= 0)) return "agentRadius must not be negative";
    if (!(s.agentHeight > 0)) return "agentHeight must be above 0";
    if (!(s.agentClimb >= 0)) return "agentClimb must not be negative";
    if (!(s.agentMaxSlope >= 0 && s.agentMaxSlope <= 90))
        return "agentMaxSlope must lie in [0, 90]";
    if (!(s.maxSimplificationError >= 0)) return "maxSimplificationError must not be negative";
    if (s.maxObstacles < 1) return "maxObstacles must be at least 1";
    return {};
}

std::unique_ptr<NavMesh> bakeNavMesh(const NavGeometry& geometry, const NavBakeSettings& settings,
                                     std::string& error) {
    error = validateNavBakeSettings(settings);
    if (!error.empty()) return nullptr;

    // Bounds far apart (or not numbers) would ask for a grid no mesh can hold: refuse early.
    const Vec3 extent = geometry.boundsMax() - geometry.boundsMin();
    const double tilesX =
        std::ceil(static_cast<double>(extent.x) / settings.cellSize / settings.tileSize);
    const double tilesZ =
        std::ceil(static_cast<double>(extent.z) / settings.cellSize / settings.tileSize);
    if (!std::isfinite(tilesX * tilesZ) || tilesX * tilesZ > kMaxBakeTiles) {
        error = "the geometry spans " + std::to_string(extent.x) + " x " +
                std::to_string(extent.z) + " units, too wide for cells of " +
                std::to_string(settings.cellSize);
        return nullptr;
    }

    BakeContext ctx;
    const Grid grid = makeGrid(geometry, settings);
    std::vector<NavMesh::Layer> layers;
    // Voxelising is most of a bake; a level loaded again finds its layers kept.
    if (!geometry.empty() && !NavLayerCache::find(geometry, settings, layers)) {
        const std::vector<unsigned char> areas =
            triangleAreas(ctx, geometry, settings.agentMaxSlope);
        if (!rasterizeTiles(geometry, grid, areas, layers, error)) return nullptr;
        NavLayerCache::keep(geometry, settings, layers);
    }
    auto mesh = std::make_unique<NavMesh>();
    const NavMesh::TileGrid tiles{geometry.boundsMin(), grid.cellsX, grid.cellsZ};
    if (!mesh->build(settings, tiles, layers, error)) return nullptr;
    return mesh;
}

}  // namespace engine
