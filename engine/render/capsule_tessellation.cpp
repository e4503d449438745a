#include "engine/render/capsule_tessellation.h"

#include <algorithm>
#include <cmath>

#include "engine/render/primitives.h"

namespace engine {

namespace {

// A frame whose y is the axis from a to b (y itself when a == b); z = x cross y keeps it a
// rotation without a mirror, so faces stay outward.
struct AxisFrame {
    Vec3 x, y, z;
};

AxisFrame frameAlong(Vec3 a, Vec3 b) {
    Vec3 axis = b - a;
    float len = glm::length(axis);
    Vec3 up = len > 1e-6f ? axis / len : Vec3(0, 1, 0);
    Vec3 helper = std::abs(up.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    Vec3 x = glm::normalize(glm::cross(helper, up));
    return {x, up, glm::cross(x, up)};
}

}  // namespace

CapsuleTessellation::CapsuleTessellation(int segments, int capRings)
    : segments_(std::max(3, segments)), capRings_(std::max(1, capRings)) {
    // A capsule of radius 1 with coinciding caps is the unit sphere split at its equator:
    // its positions are the unit directions, its rings the same as any capsule's.
    Mesh unit = makeCapsule(1, 2, segments_, capRings_);
    directions_.reserve(unit.vertices.size());
    uvs_.reserve(unit.vertices.size());
    for (const Vertex& v : unit.vertices) {
        directions_.push_back(v.position);
        uvs_.push_back(v.uv);
    }
    indices_ = std::move(unit.indices);
    topVertices_ = size_t(capRings_ + 1) * size_t(segments_ + 1);
}

void CapsuleTessellation::place(std::span<Vertex> out, Vec3 a, Vec3 b, float radius) const {
    AxisFrame f = frameAlong(a, b);
    size_t n = std::min(out.size(), directions_.size());
    for (size_t i = 0; i < n; ++i) {
        const Vec3& d = directions_[i];
        Vec3 w = f.x * d.x + f.y * d.y + f.z * d.z;
        Vertex& v = out[i];
        v.position = (i < topVertices_ ? b : a) + w * radius;
        v.normal = w;
        v.uv = uvs_[i];
    }
}

void CapsuleTessellation::append(Mesh& out, Vec3 a, Vec3 b, float radius) const {
    size_t base = out.vertices.size();
    out.vertices.resize(base + vertexCount());
    place(std::span<Vertex>(out.vertices).subspan(base), a, b, radius);
    out.indices.reserve(out.indices.size() + indices_.size());
    for (uint32_t i : indices_) out.indices.push_back(static_cast<uint32_t>(base) + i);
}

}  // namespace engine
