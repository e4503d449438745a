#pragma once
#include <vector>

#include "engine/core/math.h"

namespace engine {

// The nearest point on the navigation mesh to a probe.
struct NavSample {
    Vec3 position{0, 0, 0};
    float distance = 0;
    int area = 0;  // area index of the polygon the point lies on
};

enum class NavPathStatus {
    Complete,  // reaches the requested end
    Partial,   // ends at the reachable point nearest to it
    Invalid,   // no mesh, or an end off the mesh
};

// A walkable route as the corner points an agent turns at, start and end included.
struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<Vec3> corners;
    float length() const;
};

// A straight walk along the mesh surface from a start towards an end.
struct NavRaycastHit {
    bool hit = false;        // a mesh edge stopped the walk before the end
    Vec3 position{0, 0, 0};  // where it stopped (the end when nothing did)
    float distance = 0;      // horizontal distance walked
    Vec3 normal{0, 0, 0};    // the edge's normal when hit
};

// The whole mesh as triangles: three vertex indices per triangle, one area per triangle.
struct NavTriangulation {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    std::vector<int> areas;
    float surfaceArea() const;
};

}  // namespace engine
