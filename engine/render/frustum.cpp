/*
 * Takes six planes from a matrix and rejects a box once it lies wholly outside one of them.
 */
#include "engine/render/frustum.h"

namespace engine {

Frustum::Frustum(const Mat4& m) {
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // The clip test -w <= x becomes dot(r3 + r0, p) >= 0, and likewise for the others.
    planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

bool Frustum::intersects(const MeshBounds& box) const {
    Vec3 c = box.center(), e = box.extents();
    for (const Vec4& p : planes_) {
        Vec3 n(p);
        // The box's reach towards the plane's inside.
        float reach = glm::dot(glm::abs(n), e);
        if (glm::dot(n, c) + p.w + reach < 0) return false;
    }
    return true;
}

}  // namespace engine
