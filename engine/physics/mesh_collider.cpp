/*
 * Turns vertices and indices into a Bullet shape, either a triangle mesh with its own copy of the
 * data or a convex hull. Building first scales the vertices and drops unusable triangles, then
 * works out the volume, then makes the shape. The scaled arrays stay behind as members, since
 * closest-point queries on a concave mesh walk them rather than the Bullet shape. Those queries
 * therefore answer for the last build, not for a mesh set since.
 */
#include "engine/physics/mesh_collider.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "engine/physics/bullet_math.h"

namespace engine {

namespace {

// The vertex and index arrays Bullet reads, living as long as the shape that reads them.
struct TriangleStorage {
    // Bullet keeps the raw pointers handed over here and copies nothing, so both vectors must be
    // full before their data() is taken and must not be resized later. Copying or moving the
    // storage would leave the array pointing at the old owner.
    TriangleStorage(const std::vector<Vec3>& vertices, const std::vector<uint32_t>& indices) {
        points.reserve(vertices.size() * 3);
        for (const Vec3& v : vertices) points.insert(points.end(), {v.x, v.y, v.z});
        triangles.assign(indices.begin(), indices.end());
        btIndexedMesh mesh;
        // Counts are in triangles and vertices, strides in bytes: 12 indices make 4 triangles,
        // each 3 * sizeof(int) bytes after the last.
        mesh.m_numTriangles = static_cast<int>(triangles.size() / 3);
        mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(triangles.data());
        mesh.m_triangleIndexStride = 3 * sizeof(int);
        mesh.m_numVertices = static_cast<int>(vertices.size());
        mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(points.data());
        mesh.m_vertexStride = 3 * sizeof(float);
        mesh.m_indexType = PHY_INTEGER;
        mesh.m_vertexType = PHY_FLOAT;
        array.addIndexedMesh(mesh, PHY_INTEGER);
    }
    std::vector<float> points;
    std::vector<int> triangles;
    btTriangleIndexVertexArray array;
};

// Storage comes first among the bases, so it is built before the shape that reads it.
class OwningTriangleMeshShape : private TriangleStorage, public btBvhTriangleMeshShape {
  public:
    // The base constructor walks the triangles at once to build its tree, so the array must
    // already be filled. The flag asks for quantised, smaller tree nodes.
    OwningTriangleMeshShape(const std::vector<Vec3>& vertices, const std::vector<uint32_t>& indices)
        : TriangleStorage(vertices, indices), btBvhTriangleMeshShape(&array, true) {}
};

// Tests the corners and edges in turn and returns from the first region that holds p; only a point
// over the face gets to the end. The dot products d1 to d6 place p along ab and ac as seen from
// each corner.
Vec3 closestOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
    // Voronoi regions of the triangle (Ericson, Real-Time Collision Detection 5.1.5).
    const Vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const Vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // Edge ab: for a = (0,0,0), b = (2,0,0), c = (0,2,0) and p = (1,-1,0), d1 = 2, d3 = -2 and vc
    // = -8, so the point is a + ab * 2/4 = (1,0,0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const Vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }
    // Over the face, va, vb and vc are proportional to the weights of a, b and c; dividing by
    // their sum makes the weights add up to 1.
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    shapeChanged();
}

void MeshCollider::setConvex(bool convex) {
    // Setting the same value again must not cost a rebuild.
    if (convex_ == convex) return;
    convex_ = convex;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::buildShape(const Vec3& scale) {
    // Keep the triangles whose indices are all in range; name the first bad one.
    builtVertices_.clear();
    // The built arrays are members and still hold the last build, so they are emptied before being
    // filled again.
    builtIndices_.clear();
    // The scale goes into the vertices themselves, so the shape, the volume and the closest points
    // all agree on it. Every vertex is kept, even an unused one, so the indices stay valid.
    for (const Vec3& v : vertices_) builtVertices_.push_back(v * scale);
    // Integer division drops an unfinished triangle: 8 indices give 6, and the last 2 are reported
    // below.
    const size_t whole = indices_.size() / 3 * 3;
    int skipped = 0;
    for (size_t i = 0; i < whole; i += 3) {
        const uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
        if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) {
            // Only the first bad triangle is logged, so a broken mesh does not flood the log.
            if (skipped++ == 0) {
                Log::error("MeshCollider on \"" + object().name() + "\": triangle " +
                           std::to_string(i / 3) + " uses a vertex index beyond the " +
                           std::to_string(vertices_.size()) + " vertices; skipping it");
            }
            continue;
        }
        builtIndices_.insert(builtIndices_.end(), {a, b, c});
    }
    if (whole != indices_.size()) {
        Log::error("MeshCollider on \"" + object().name() +
                   "\": " + std::to_string(indices_.size()) +
                   " indices is not a whole number of triangles; the last " +
                   std::to_string(indices_.size() - whole) + " are ignored");
    }
    builtTriangles_ = static_cast<int>(builtIndices_.size() / 3);

    // Volume by the divergence theorem; open meshes fall back to their box.
    float volume = 0;
    for (size_t i = 0; i < builtIndices_.size(); i += 3) {
        const Vec3& a = builtVertices_[builtIndices_[i]];
        const Vec3& b = builtVertices_[builtIndices_[i + 1]];
        const Vec3& c = builtVertices_[builtIndices_[i + 2]];
        // Signed volume of the tetrahedron from the origin to this triangle. Corners (1,0,0),
        // (0,1,0), (0,0,1) give 1/6. In a closed mesh the parts outside cancel; inward winding
        // only turns the sign, which std::abs removes.
        volume += glm::dot(a, glm::cross(b, c)) / 6.0f;
    }
    builtVolume_ = std::abs(volume);
    if (builtVolume_ < 1e-9f && !builtVertices_.empty()) {
        Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        for (const Vec3& v : builtVertices_) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        // The floor keeps a flat mesh from having no volume: a 2 by 3 sheet lying in a plane
        // through the origin counts as 2 * 3 * 0.001 = 0.006.
        const Vec3 size = glm::max(hi - lo, Vec3(1e-3f));
        builtVolume_ = size.x * size.y * size.z;
    }

    if (convex_) return buildConvex(builtVertices_);
    return buildConcave(builtVertices_);
}

std::unique_ptr<btCollisionShape> MeshCollider::buildConcave(const std::vector<Vec3>& scaled) {
    // With every triangle dropped there is nothing to build a tree over, so an empty shape stands
    // in.
    if (builtTriangles_ == 0) return std::make_unique<btEmptyShape>();
    auto shape = std::make_unique<OwningTriangleMeshShape>(scaled, builtIndices_);
    shape->setMargin(0.0f);
    return shape;
}

std::unique_ptr<btCollisionShape> MeshCollider::buildConvex(const std::vector<Vec3>& scaled) {
    // The hull needs vertices only, so it can be built even when no triangle was usable.
    if (scaled.empty()) return std::make_unique<btEmptyShape>();
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounding box, which is then computed once for all points instead
    // of after each.
    for (const Vec3& v : scaled) hull->addPoint(toBt(v), false);
    hull->recalcLocalAabb();
    hull->setMargin(0.01f);
    return hull;
}

Vec3 MeshCollider::closestPointInShape(const Vec3& p) const {
    const btCollisionShape* shape = collisionShape();
    // An empty shape is not convex, so it skips the cast below and ends in the triangle loop.
    if (convex_ && shape && shape->isConvex()) {
        // Distance from a point to the hull by GJK; inside, the point itself.
        btSphereShape point(0);
        btVoronoiSimplexSolver simplex;
        btGjkEpaPenetrationDepthSolver epa;
        btGjkPairDetector gjk(static_cast<const btConvexShape*>(shape), &point, &simplex, &epa);
        btGjkPairDetector::ClosestPointInput in;
        in.m_transformA.setIdentity();
        in.m_transformB.setIdentity();
        in.m_transformB.setOrigin(toBt(p));
        btPointCollector out;
        gjk.getClosestPoints(in, out, nullptr);
        if (!out.m_hasResult || out.m_distance <= 0) return p;
        // The detector reports the point on B, here p itself, and a normal from B towards the
        // hull. For a surface at x = 1 and p = (3,0,0), that is (3,0,0) + (-1,0,0) * 2 = (1,0,0).
        return toVec3(out.m_pointInWorld + out.m_normalOnBInWorld * out.m_distance);
    }
    // A concave mesh has no inside: the nearest point of its nearest triangle.
    Vec3 best = p;
    // With no triangles the loop never runs and p comes back unchanged. Otherwise every triangle
    // is tested, so the cost grows with the mesh.
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < builtIndices_.size(); i += 3) {
        const Vec3 q = closestOnTriangle(p, builtVertices_[builtIndices_[i]],
                                         builtVertices_[builtIndices_[i + 1]],
                                         builtVertices_[builtIndices_[i + 2]]);
        const float d = glm::distance(p, q);
        if (d < bestDistance) {
            bestDistance = d;
            best = q;
        }
    }
    return best;
}

}  // namespace engine
