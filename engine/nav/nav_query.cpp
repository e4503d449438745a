/*
 * Answers spatial questions about a baked mesh through Detour: nearest points, routes, straight
 * walks and a triangle copy of the surface. The constructor allocates the query object and fixes
 * the search extents and mesh bounds for the life of the query. Routes and rays first snap their
 * start to a polygon with findNearest, and a zero reference from it ends them early. Searches
 * write to the node pool inside the query object even though the methods are const, so one
 * NavQuery must not be used by two threads at once.
 */
#include "engine/nav/nav_query.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "engine/nav/nav_mesh.h"

namespace engine {

namespace {

// Bounds how far a route search can spread; when the nodes run out, Detour returns the best route
// so far, which shows up as a partial path.
constexpr int kMaxSearchNodes = 2048;
constexpr int kMaxPathPolys = 256;
constexpr float kSearchSlack = 0.01f;

// Keeps the polygon closest (in 3D) to a point among those the box query touches.
class ClosestPolygon final : public dtPolyQuery {
  public:
    ClosestPolygon(const dtNavMeshQuery& query, const Vec3& p) : query_(query), p_(p) {}
    void process(const dtMeshTile*, dtPoly** polys, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            Vec3 closest;
            // A polygon that cannot be measured is skipped, so bestRef stays 0 unless one
            // succeeds.
            if (dtStatusFailed(query_.closestPointOnPoly(refs[i], &p_.x, &closest.x, nullptr)))
                continue;
            const float d = glm::distance(closest, p_);
            // On equal distances the polygon met first stays.
            if (d < bestDistance) {
                bestDistance = d;
                best = closest;
                bestArea = polys[i]->getArea();
                bestRef = refs[i];
            }
        }
    }
    float bestDistance = FLT_MAX;
    Vec3 best{0};
    int bestArea = 0;
    dtPolyRef bestRef = 0;

  private:
    const dtNavMeshQuery& query_;
    Vec3 p_;
};

}  // namespace

NavQuery::NavQuery(const NavMesh& mesh, const NavAreaCosts& costs) : mesh_(mesh), costs_(costs) {
    query_ = dtAllocNavMeshQuery();
    if (query_) query_->init(mesh.detour(), kMaxSearchNodes);
    const NavBakeSettings& s = mesh.settings();
    // At least 1 unit each way, however small the agent: a radius of 0.3 still searches 1 unit
    // across, a radius of 0.75 searches 1.5.
    extents_ = Vec3(std::max(1.0f, 2 * s.agentRadius), std::max(1.0f, s.agentHeight),
                    std::max(1.0f, 2 * s.agentRadius));

    // The mesh bounds clip box queries, so that a huge search radius stays cheap.
    const dtNavMesh* m = mesh.detour();
    bool any = false;
    for (int i = 0; m && i < m->getMaxTiles(); ++i) {
        const dtMeshTile* tile = m->getTile(i);
        // Detour keeps a fixed array of tile slots, and an unused one has no header.
        if (!tile || !tile->header) continue;
        const Vec3 lo(tile->header->bmin[0], tile->header->bmin[1], tile->header->bmin[2]);
        const Vec3 hi(tile->header->bmax[0], tile->header->bmax[1], tile->header->bmax[2]);
        // The first tile replaces the initial zeros; merging with them would stretch the bounds to
        // the origin.
        boundsMin_ = any ? glm::min(boundsMin_, lo) : lo;
        boundsMax_ = any ? glm::max(boundsMax_, hi) : hi;
        any = true;
    }
}

NavQuery::~NavQuery() {
    dtFreeNavMeshQuery(query_);
}

dtQueryFilter NavQuery::filter(uint32_t areaMask) const {
    dtQueryFilter f;
    // Detour's polygon flags are 16 bits wide, so higher mask bits have no effect.
    f.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xFFFFu));
    f.setExcludeFlags(0);
    // Costs are read through the reference at each call, so a change to them reaches the next
    // query.
    for (int i = 0; i < kNavAreaCount; ++i) f.setAreaCost(i, costs_.cost[i]);
    return f;
}

std::optional<NavSample> NavQuery::samplePosition(const Vec3& p, float maxDistance,
                                                  uint32_t areaMask) const {
    // The negated comparison also turns away a NaN distance, and the sum is not finite as soon as
    // one coordinate is not.
    if (!query_ || !(maxDistance >= 0) || !std::isfinite(p.x + p.y + p.z)) return std::nullopt;
    // Clipped across (not in height, where the mesh may lie a rounding error outside its
    // own tile bounds) and a hair wider than asked: the exact distance test comes after.
    const float reach = maxDistance + kSearchSlack;
    Vec3 lo = p - Vec3(reach), hi = p + Vec3(reach);
    lo.x = std::max(lo.x, boundsMin_.x - kSearchSlack);
    lo.z = std::max(lo.z, boundsMin_.z - kSearchSlack);
    hi.x = std::min(hi.x, boundsMax_.x + kSearchSlack);
    hi.z = std::min(hi.z, boundsMax_.z + kSearchSlack);
    // The box lies wholly beside the mesh, and going on would give negative half extents.
    if (lo.x > hi.x || lo.z > hi.z) return std::nullopt;
    const Vec3 center = (lo + hi) * 0.5f;
    const Vec3 half = (hi - lo) * 0.5f;
    const dtQueryFilter f = filter(areaMask);
    ClosestPolygon closest(*query_, p);
    query_->queryPolygons(&center.x, &half.x, &f, &closest);
    // The box reaches past the sphere: with maxDistance 1, a point 0.8 away along both x and z is
    // inside the box but 1.13 away, so it is refused here.
    if (closest.bestRef == 0 || closest.bestDistance > maxDistance) return std::nullopt;
    return NavSample{closest.best, closest.bestDistance, closest.bestArea};
}

dtPolyRef NavQuery::findNearest(const Vec3& p, uint32_t areaMask, Vec3* nearest) const {
    if (!query_ || !std::isfinite(p.x + p.y + p.z)) return 0;
    const dtQueryFilter f = filter(areaMask);
    dtPolyRef ref = 0;
    Vec3 point = p;
    // Detour reports success with a zero reference when the box holds no polygon, so callers must
    // test the reference; nearest is left unwritten then.
    if (dtStatusFailed(query_->findNearestPoly(&p.x, &extents_.x, &f, &ref, &point.x))) return 0;
    if (ref && nearest) *nearest = point;
    return ref;
}

NavPath NavQuery::calculatePath(const Vec3& from, const Vec3& to, uint32_t areaMask) const {
    NavPath path;
    Vec3 start, end;
    const dtPolyRef startRef = findNearest(from, areaMask, &start);
    const dtPolyRef endRef = findNearest(to, areaMask, &end);
    if (!startRef || !endRef) return path;

    const dtQueryFilter f = filter(areaMask);
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    if (dtStatusFailed(query_->findPath(startRef, endRef, &start.x, &end.x, &f, polys, &count,
                                        kMaxPathPolys)) ||
        count == 0) {
        return path;
    }
    // A search that ended elsewhere walks to the nearest point of where it got to.
    const bool complete = polys[count - 1] == endRef;
    // findPath also succeeds when it stops short, so the last polygon is what tells. The end must
    // move onto that polygon, since the corridor does not contain the original one.
    if (!complete) query_->closestPointOnPoly(polys[count - 1], &end.x, &end.x, nullptr);

    float corners[kMaxPathPolys * 3];
    int cornerCount = 0;
    if (dtStatusFailed(query_->findStraightPath(&start.x, &end.x, polys, count, corners, nullptr,
                                                nullptr, &cornerCount, kMaxPathPolys))) {
        return path;
    }
    // Set only once both searches have succeeded, so the earlier returns hand back the path as it
    // was constructed.
    path.status = complete ? NavPathStatus::Complete : NavPathStatus::Partial;
    for (int i = 0; i < cornerCount; ++i) {
        path.corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    }
    return path;
}

std::optional<NavRaycastHit> NavQuery::raycast(const Vec3& from, const Vec3& to,
                                               uint32_t areaMask) const {
    Vec3 start;
    const dtPolyRef startRef = findNearest(from, areaMask, &start);
    if (!startRef || !std::isfinite(to.x + to.y + to.z)) return std::nullopt;
    const dtQueryFilter f = filter(areaMask);
    dtPolyRef visited[kMaxPathPolys];
    dtRaycastHit hit{};
    hit.path = visited;
    hit.maxPath = kMaxPathPolys;
    if (dtStatusFailed(query_->raycast(startRef, &start.x, &to.x, &f, 0, &hit)))
        return std::nullopt;

    NavRaycastHit result;
    // Detour sets t to FLT_MAX when the ray reaches its end unblocked. A wall at t = 0.25 on a
    // walk from x = 0 to x = 8 stops it at x = 2.
    result.hit = hit.t <= 1.0f;
    Vec3 end = result.hit ? start + (to - start) * hit.t : to;
    // The ray is flat in Detour's eyes; put the end point back on the surface.
    if (hit.pathCount > 0) {
        // Starts from the interpolated height, which stays if the polygon gives none.
        float h = end.y;
        if (dtStatusSucceed(query_->getPolyHeight(visited[hit.pathCount - 1], &end.x, &h)))
            end.y = h;
    }
    result.position = end;
    // Measured across the ground from the snapped start, not from the point passed in; climbing
    // adds nothing.
    result.distance = glm::length(Vec2(end.x - start.x, end.z - start.z));
    if (result.hit) result.normal = Vec3(hit.hitNormal[0], hit.hitNormal[1], hit.hitNormal[2]);
    return result;
}

NavTriangulation triangulateNavMesh(const dtNavMesh& mesh) {
    NavTriangulation out;
    std::vector<int> shared;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile || !tile->header) continue;
        // Maps each tile vertex to its output index, -1 until first used. It is reset per tile, so
        // vertices on a border between tiles are emitted once for each side.
        shared.assign(static_cast<size_t>(tile->header->vertCount), -1);
        auto polyVertex = [&](int vi) {
            int& slot = shared[static_cast<size_t>(vi)];
            if (slot < 0) {
                slot = static_cast<int>(out.vertices.size());
                const float* v = &tile->verts[vi * 3];
                out.vertices.emplace_back(v[0], v[1], v[2]);
            }
            return slot;
        };
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            // This must come before the detail lookup, because Detour stores no detail mesh for
            // off-mesh connections.
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const dtPolyDetail& detail = tile->detailMeshes[i];
            // Detail vertices past the polygon's own belong to this polygon alone.
            const int detailBase = static_cast<int>(out.vertices.size());
            const int extra = detail.vertCount;
            for (int k = 0; k < extra; ++k) {
                const float* v =
                    &tile->detailVerts[(detail.vertBase + static_cast<unsigned>(k)) * 3];
                out.vertices.emplace_back(v[0], v[1], v[2]);
            }
            for (int k = 0; k < detail.triCount; ++k) {
                // Each detail triangle takes four bytes: three corner indices and a byte of edge
                // flags that is not needed here.
                const unsigned char* tri =
                    &tile->detailTris[(detail.triBase + static_cast<unsigned>(k)) * 4];
                for (int c = 0; c < 3; ++c) {
                    // Corner indices count the polygon's own vertices first, then the detail ones.
                    // In a polygon with 4 vertices, 2 is its third vertex and 5 is detailBase + 1.
                    out.indices.push_back(tri[c] < poly.vertCount
                                              ? polyVertex(poly.verts[tri[c]])
                                              : detailBase + (tri[c] - poly.vertCount));
                }
                // One area per triangle, so areas stays a third as long as indices.
                out.areas.push_back(poly.getArea());
            }
        }
    }
    return out;
}

}  // namespace engine
