/*
 * Keeps a mesh's identity, version and bounds in step with its data, and offers checks and normals
 * for its triangles. Each constructed mesh draws an id from one counter, except that a move
 * constructor takes over the id of its source. Assignment keeps the target's id and raises its
 * version instead. Vertices and indices are public, so code that edits them must call markChanged
 * afterwards; neither recalculateNormals nor validate does so.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace engine {

namespace {
uint64_t nextMeshId() {
    // Atomic, so meshes built on different threads still get different ids. Counting starts at 1.
    static std::atomic<uint64_t> next{1};
    return next++;
}
}  // namespace

MeshBounds MeshBounds::transformed(const Mat4& m) const {
    // Arvo's method: the new extents are the absolute matrix applied to the old ones.
    Vec3 c = Vec3(m * Vec4(center(), 1));
    Vec3 e = extents();
    Vec3 ne{0, 0, 0};
    for (int col = 0; col < 3; ++col) {
        // Column col shows where that axis goes. For a quarter turn about z, extents (2, 1, 0)
        // give (0, 2, 0) + (1, 0, 0) = (1, 2, 0).
        ne += glm::abs(Vec3(m[col])) * e[col];
    }
    return {c - ne, c + ne};
}

Mesh::Mesh() : id_(nextMeshId()) {}
Mesh::Mesh(std::string n) : name(std::move(n)), id_(nextMeshId()) {}

// A copy is a different mesh to the backends: it gets its own id.
Mesh::Mesh(const Mesh& o)
    : name(o.name),
      vertices(o.vertices),
      indices(o.indices),
      subMeshes(o.subMeshes),
      id_(nextMeshId()),
      bounds_(o.bounds_) {}

Mesh& Mesh::operator=(const Mesh& o) {
    name = o.name;
    vertices = o.vertices;
    indices = o.indices;
    subMeshes = o.subMeshes;
    bounds_ = o.bounds_;
    // Counts on from this mesh's own version. Copying the other's number could repeat the one a
    // backend has cached for this id, and the new data would not be uploaded.
    ++version_;
    return *this;
}

// A move hands the identity over; the emptied source becomes a new mesh.
Mesh::Mesh(Mesh&& o) noexcept
    : name(std::move(o.name)),
      vertices(std::move(o.vertices)),
      indices(std::move(o.indices)),
      subMeshes(std::move(o.subMeshes)),
      id_(o.id_),
      version_(o.version_),
      bounds_(o.bounds_) {
    o.id_ = nextMeshId();
}

Mesh& Mesh::operator=(Mesh&& o) noexcept {
    // Moving the vectors onto themselves could lose their contents.
    if (this == &o) return *this;
    name = std::move(o.name);
    vertices = std::move(o.vertices);
    indices = std::move(o.indices);
    subMeshes = std::move(o.subMeshes);
    bounds_ = o.bounds_;
    ++version_;
    return *this;
}

void Mesh::markChanged() {
    ++version_;
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    // The box starts inside out so that the first vertex sets both corners. The early return above
    // keeps an empty mesh from being left with this inverted box.
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const Vertex& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    bounds_ = {lo, hi};
}

// Without a sub-mesh list any index gives the whole index range; with one, an index outside it
// gives an empty range.
SubMesh Mesh::subMesh(int index) const {
    if (subMeshes.empty()) return {0, static_cast<uint32_t>(indices.size())};
    if (index < 0 || index >= static_cast<int>(subMeshes.size())) return {};
    return subMeshes[static_cast<size_t>(index)];
}

// Indices must already lie within the vertices, as they are not checked here.
void Mesh::recalculateNormals() {
    for (Vertex& v : vertices) v.normal = Vec3(0);
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vertex& a = vertices[indices[i]];
        Vertex& b = vertices[indices[i + 1]];
        Vertex& c = vertices[indices[i + 2]];
        // The cross product is left unnormalised: its length is twice the triangle's area, which
        // is what gives larger triangles more weight.
        Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    for (Vertex& v : vertices) {
        float len = glm::length(v.normal);
        // A vertex with no triangle, or whose contributions cancel out, points up instead of being
        // divided by zero.
        v.normal = len > 1e-12f ? v.normal / len : Vec3(0, 1, 0);
    }
}

std::string Mesh::validate() const {
    if (indices.size() % 3 != 0)
        return "index count " + std::to_string(indices.size()) + " is not a multiple of 3";
    for (size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= vertices.size()) {
            return "index " + std::to_string(i) + " refers to vertex " +
                   std::to_string(indices[i]) + " of " + std::to_string(vertices.size());
        }
    }
    for (size_t s = 0; s < subMeshes.size(); ++s) {
        const SubMesh& sm = subMeshes[s];
        // The sum is taken in 64 bits, because a large start plus count could wrap around in 32
        // and pass the test.
        if (sm.indexCount % 3 != 0 || uint64_t(sm.indexStart) + sm.indexCount > indices.size()) {
            return "sub-mesh " + std::to_string(s) +
                   " does not cover whole triangles of the index list";
        }
    }
    return {};
}

}  // namespace engine
