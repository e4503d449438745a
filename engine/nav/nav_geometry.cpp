/*
 * Collects triangles in flat vertex, index and area arrays. Every vertex goes through addVertex,
 * which also grows the bounds, and each stored triangle adds three indices and one area, so those
 * two arrays stay in step. Boxes and capsules become addTriangle calls that repeat shared corners,
 * while addMesh and append keep shared vertices and shift the indices past those already stored.
 */
#include "engine/nav/nav_geometry.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <vector>

namespace engine {

// The first vertex seeds both bounds, since growing them from zero would pull the origin in.
// Returns a vertex index, not a float offset: the third vertex fills floats 6 to 8 and gives 2.
int NavGeometry::addVertex(const Vec3& v) {
    if (vertices_.empty()) {
        boundsMin_ = boundsMax_ = v;
    } else {
        boundsMin_ = glm::min(boundsMin_, v);
        boundsMax_ = glm::max(boundsMax_, v);
    }
    vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
    return static_cast<int>(vertices_.size() / 3) - 1;
}

void NavGeometry::addTriangle(const Vec3& a, const Vec3& b, const Vec3& c, int area) {
    indices_.push_back(addVertex(a));
    indices_.push_back(addVertex(b));
    indices_.push_back(addVertex(c));
    // Clamped before the narrowing cast, which would otherwise wrap an area of 256 to 0.
    areas_.push_back(static_cast<uint8_t>(std::clamp(area, 0, kNavAreaCount - 1)));
}

void NavGeometry::addMesh(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                          const Mat4& toWorld, int area) {
    // Must be read before the vertices go in: with 8 already stored, mesh triangle 0, 1, 2 becomes
    // 8, 9, 10.
    const int base = static_cast<int>(vertices_.size() / 3);
    for (const Vec3& v : vertices) addVertex(Vec3(toWorld * Vec4(v, 1.0f)));
    const int count = static_cast<int>(vertices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // A broken index would read outside the vertex list; such triangles are dropped.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        indices_.insert(indices_.end(), {base + a, base + b, base + c});
        areas_.push_back(static_cast<uint8_t>(std::clamp(area, 0, kNavAreaCount - 1)));
    }
}

void NavGeometry::addBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                         int area) {
    Vec3 corners[8];
    // The bits of i pick the signs of x, y and z, so corner 6 (binary 110) is -x, +y, +z. kFaces
    // depends on this numbering.
    for (int i = 0; i < 8; ++i) {
        const Vec3 local((i & 1) ? halfExtents.x : -halfExtents.x,
                         (i & 2) ? halfExtents.y : -halfExtents.y,
                         (i & 4) ? halfExtents.z : -halfExtents.z);
        corners[i] = center + rotation * local;
    }
    // Each face as two triangles wound so that (b - a) x (c - a) points out of the box, the
    // orientation the walkable-slope test reads as "facing up" on the top face.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& f : kFaces) {
        const Vec3 faceCenter =
            (corners[f[0]] + corners[f[1]] + corners[f[2]] + corners[f[3]]) * 0.25f;
        const Vec3 normal =
            glm::cross(corners[f[1]] - corners[f[0]], corners[f[2]] - corners[f[0]]);
        // Top face 2, 3, 7, 6 has edges along +x and +x+z, whose cross product points down, so b
        // and d swap and the triangles become 2, 6, 7 and 2, 7, 3.
        const bool outward = glm::dot(normal, faceCenter - center) >= 0;
        const int b = outward ? f[1] : f[3], d = outward ? f[3] : f[1];
        addTriangle(corners[f[0]], corners[b], corners[f[2]], area);
        addTriangle(corners[f[0]], corners[f[2]], corners[d], area);
    }
}

void NavGeometry::addCapsule(const Vec3& bottom, const Vec3& top, float radius, int area) {
    constexpr int kSides = 12;
    constexpr int kCapRings = 3;  // rings per end cap, pole excluded
    const Vec3 axis = top - bottom;
    const float length = glm::length(axis);
    // Coinciding ends leave no axis to normalise, so kUp takes its place.
    const Vec3 up = length > 1e-6f ? axis / length : kUp;
    const Quat frame = glm::rotation(kUp, up);

    // Rings from the bottom pole to the top pole; each cap bulges from its end centre.
    std::vector<Vec3> rings;
    std::vector<Vec3> poles{bottom - up * radius, top + up * radius};
    for (int cap = 0; cap < 2; ++cap) {
        for (int r = 1; r <= kCapRings; ++r) {
            const int step = cap == 0 ? r : kCapRings + 1 - r;  // bottom: pole to equator
            // Steps 1 to 3 lie 22.5, 45 and 67.5 degrees from the pole, never on the equator, so
            // the caps' widest rings stay apart even when the end centres coincide.
            const float polar = glm::half_pi<float>() * static_cast<float>(step) / (kCapRings + 1);
            const float ringRadius = radius * std::sin(polar);
            const float drop = radius * std::cos(polar);
            const Vec3 centre = cap == 0 ? bottom - up * drop : top + up * drop;
            for (int side = 0; side < kSides; ++side) {
                const float a = glm::two_pi<float>() * static_cast<float>(side) / kSides;
                rings.push_back(
                    centre + frame * Vec3(std::cos(a) * ringRadius, 0, std::sin(a) * ringRadius));
            }
        }
    }
    const int ringCount = static_cast<int>(rings.size()) / kSides;
    auto at = [&](int ring, int side) {
        // The modulo wraps side 12 back to 0, which closes the seam.
        return rings[static_cast<size_t>(ring * kSides + side % kSides)];
    };
    // Wound so that (b - a) x (c - a) points outwards, as addBox does.
    auto outward = [&](const Vec3& a, const Vec3& b, const Vec3& c) {
        // The hull is convex, so an outward normal points away from this middle point.
        const Vec3 centre = (bottom + top) * 0.5f;
        if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - centre) >= 0) {
            addTriangle(a, b, c, area);
        } else {
            addTriangle(a, c, b, area);
        }
    };
    for (int side = 0; side < kSides; ++side) {
        outward(poles[0], at(0, side), at(0, side + 1));
        outward(poles[1], at(ringCount - 1, side + 1), at(ringCount - 1, side));
        for (int ring = 0; ring + 1 < ringCount; ++ring) {
            outward(at(ring, side), at(ring + 1, side), at(ring + 1, side + 1));
            outward(at(ring, side), at(ring + 1, side + 1), at(ring, side + 1));
        }
    }
}

void NavGeometry::append(const NavGeometry& other) {
    // Offset for the other soup's indices, taken before its vertices are appended. Its areas need
    // no clamping, as they were clamped when added there.
    const int base = static_cast<int>(vertices_.size() / 3);
    for (size_t i = 0; i + 2 < other.vertices_.size(); i += 3) {
        addVertex(Vec3(other.vertices_[i], other.vertices_[i + 1], other.vertices_[i + 2]));
    }
    for (int index : other.indices_) indices_.push_back(base + index);
    areas_.insert(areas_.end(), other.areas_.begin(), other.areas_.end());
}

void NavGeometry::clear() {
    vertices_.clear();
    indices_.clear();
    areas_.clear();
    // Keeps the bounds at zero while empty; the next vertex seeds them again.
    boundsMin_ = boundsMax_ = Vec3(0);
}

}  // namespace engine
