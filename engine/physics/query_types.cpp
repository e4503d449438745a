/*
 * Helpers for query results: the transform of a hit, null when nothing was hit, and box tests in
 * which touching faces count.
 */
#include "engine/physics/query_types.h"

#include "engine/physics/collider.h"

namespace engine {

Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

bool ColliderBounds::contains(const Vec3& p) const {
    const Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

bool ColliderBounds::intersects(const ColliderBounds& o) const {
    // Centres 3 apart with half sizes 1 and 2 just touch: 3 <= 1 + 2.
    const Vec3 d = glm::abs(center - o.center), e = extents + o.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

}  // namespace engine
