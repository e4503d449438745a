/*
 * Computes the length of a path and the surface area of a triangulated mesh, each as a plain sum
 * in world units.
 */
#include "engine/nav/nav_types.h"

namespace engine {

float NavPath::length() const {
    float total = 0;
    // Empty and single-corner paths have length 0.
    for (size_t i = 1; i < corners.size(); ++i) total += glm::distance(corners[i - 1], corners[i]);
    return total;
}

float NavTriangulation::surfaceArea() const {
    float total = 0;
    // Testing i + 2 ignores an incomplete last triple and copes with an empty list.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vec3& a = vertices[static_cast<size_t>(indices[i])];
        const Vec3& b = vertices[static_cast<size_t>(indices[i + 1])];
        const Vec3& c = vertices[static_cast<size_t>(indices[i + 2])];
        total += 0.5f * glm::length(glm::cross(b - a, c - a));
    }
    return total;
}

}  // namespace engine
