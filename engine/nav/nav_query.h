#pragma once
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <optional>

#include "engine/core/math.h"
#include "engine/nav/nav_areas.h"
#include "engine/nav/nav_types.h"

namespace engine {

class NavMesh;

// Questions asked of one baked mesh. Area masks select the polygons a query may use.
class NavQuery {
  public:
    NavQuery(const NavMesh& mesh, const NavAreaCosts& costs);
    ~NavQuery();
    NavQuery(const NavQuery&) = delete;
    NavQuery& operator=(const NavQuery&) = delete;

    // The nearest point on the mesh within maxDistance of p (a sphere), on a polygon whose area
    // is in the mask.
    std::optional<NavSample> samplePosition(const Vec3& p, float maxDistance,
                                            uint32_t areaMask) const;
    // The corners of the cheapest route; both ends must lie near the mesh (within the query
    // extents). An unreachable end gives a partial path to the nearest reachable point.
    NavPath calculatePath(const Vec3& from, const Vec3& to, uint32_t areaMask) const;
    // Walks straight along the surface; nothing when the start is off the mesh.
    std::optional<NavRaycastHit> raycast(const Vec3& from, const Vec3& to, uint32_t areaMask) const;

    // The polygon nearest p within the query extents (0 when none), and the point on it.
    dtPolyRef findNearest(const Vec3& p, uint32_t areaMask, Vec3* nearest = nullptr) const;
    // How far from the mesh a point may be for findNearest: half extents of the search box.
    Vec3 queryExtents() const { return extents_; }

    dtQueryFilter filter(uint32_t areaMask) const;
    dtNavMeshQuery& detour() const { return *query_; }

  private:
    [[maybe_unused]] const NavMesh& mesh_;
    const NavAreaCosts& costs_;
    dtNavMeshQuery* query_ = nullptr;
    Vec3 extents_;
    Vec3 boundsMin_{0}, boundsMax_{0};
};

// Every ground polygon of the mesh as triangles; vertices shared within a tile are shared.
NavTriangulation triangulateNavMesh(const dtNavMesh& mesh);

}  // namespace engine
