/*
 * Free helpers for layer tests, body freezing, ray casts and random navigation-mesh points; none
 * of them keeps state between calls. The navigation helpers look up NavWorld through the current
 * runtime and treat a missing engine as an error, which the agent overload turns into the zero
 * vector. The ray casts treat a missing engine as a miss instead. RaycastBetween only works out a
 * direction and a length, then hands over to Raycast.
 */
#include "toolkit/core/world_extensions.h"

#include <stdexcept>

#include "engine/core/random.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "toolkit/core/physics_extensions.h"

namespace Tamsel::TamselExtensions {

namespace {
engine::Runtime& runtime() {
    engine::Runtime* rt = engine::Runtime::current();
    if (!rt) throw std::logic_error("world helpers used without a running engine");
    return *rt;
}
}  // namespace

// The collider is tested before it is dereferenced, so a collision without one matches no mask.
bool CompareLayer(engine::LayerMask mask, const engine::Collision& collision) {
    return collision.collider && CompareLayer(mask, collision.collider->object().layer());
}

bool CompareLayer(engine::LayerMask mask, const engine::Collider& collider) {
    return CompareLayer(mask, collider.object().layer());
}

void Freeze(engine::RigidBody& body, bool once) {
    body.setVelocity({0, 0, 0});
    // Read before FreezeAll is set, or the restore below would put the full freeze back.
    engine::RigidBodyConstraints before = body.constraints();
    body.setConstraints(engine::RigidBodyConstraints::FreezeAll);
    if (once) body.setConstraints(before);
}

void FreezeChildren(engine::Transform& transform) {
    for (engine::RigidBody* b : transform.object().getComponentsInChildren<engine::RigidBody>()) {
        // Inactive or disabled bodies are left alone, velocity included. Passing true gives each
        // body its own earlier constraints back.
        if (b->isActiveAndEnabled()) Freeze(*b, true);
    }
}

engine::Vec3 RandomNavmeshLocation(engine::Transform& transform, float radius) {
    // The radius serves twice, for the random offset and for the sample query, so the result may
    // lie farther than radius from the transform.
    engine::Vec3 probe = transform.position() + engine::Random::insideUnitSphere() * radius;
    auto sample = runtime().system<engine::NavWorld>().samplePosition(probe, radius, 1u);
    return sample ? sample->position : engine::Vec3(0);
}

engine::Vec3 RandomNavmeshLocation(engine::NavAgent& agent, float radius) {
    // Also covers the std::logic_error thrown when no engine is running, so a caller of this
    // overload gets the zero vector instead.
    try {
        engine::Vec3 p = RandomNavmeshLocation(agent.transform(), radius);
        agent.setDestination(p);
        return p;
    } catch (const std::exception&) {
        return engine::Vec3(0);
    }
}

}  // namespace Tamsel::TamselExtensions

namespace Tamsel::CommonTamsel {

engine::Transform* Raycast(engine::LayerMask mask, const engine::Vec3& begin,
                           const engine::Vec3& direction, float distance,
                           std::optional<engine::Vec3>& hitPosition) {
    engine::RaycastHit hit;
    engine::Runtime* rt = engine::Runtime::current();
    // The runtime test comes first because the cast dereferences rt.
    if (rt && engine::physics::raycast(*rt, begin, direction, hit, distance, mask)) {
        hitPosition = hit.point;
        return hit.transform();
    }
    // Clears a point left from an earlier hit when the caller reuses the same optional.
    hitPosition.reset();
    return nullptr;
}

engine::Transform* RaycastBetween(engine::LayerMask mask, const engine::Vec3& begin,
                                  const engine::Vec3& end,
                                  std::optional<engine::Vec3>& hitPosition) {
    engine::Vec3 d = end - begin;
    float len = glm::length(d);
    // Nearly equal points give a zero direction, since dividing by their length would blow up.
    // Otherwise, a difference of (3, 4, 0) has length 5 and direction (0.6, 0.8, 0).
    engine::Vec3 dir = len <= 0.00001f ? engine::Vec3(0) : d / len;
    return Raycast(mask, begin, dir, len, hitPosition);
}

engine::Vec3 RandomNavMeshPosition() {
    engine::Runtime* rt = engine::Runtime::current();
    if (!rt) throw std::logic_error("RandomNavMeshPosition used without a running engine");
    engine::NavTriangulation tri = rt->system<engine::NavWorld>().triangulation();
    const int count = static_cast<int>(tri.indices.size());
    // Has to come before the pick below, whose upper bound would be negative with fewer than three
    // indices.
    if (count < 3) throw std::out_of_range("RandomNavMeshPosition: the navigation mesh is empty");
    const int s = count == 3 ? 0 : engine::Random::range(0, count - 3);
    // The checked at() turns an index beyond the vertices into std::out_of_range, the same type as
    // for an empty mesh.
    const engine::Vec3& a =
        tri.vertices.at(static_cast<size_t>(tri.indices[static_cast<size_t>(s)]));
    const engine::Vec3& b =
        tri.vertices.at(static_cast<size_t>(tri.indices[static_cast<size_t>(s + 1)]));
    const engine::Vec3& c =
        tri.vertices.at(static_cast<size_t>(tri.indices[static_cast<size_t>(s + 2)]));
    float r1 = engine::Random::value();
    float r2 = engine::Random::value();
    // Goes from a towards b by r1, then from there towards c by r2. With both at 0.5 the result is
    // a quarter of a, a quarter of b and half of c; fractions from 0 to 1 keep it inside the
    // triangle.
    engine::Vec3 ab = a + (b - a) * r1;
    return ab + (c - ab) * r2;
}

}  // namespace Tamsel::CommonTamsel
