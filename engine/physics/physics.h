/*
 * Thin inline forwards to the physics world's queries: each call looks up the world in the runtime
 * and passes its arguments on unchanged. Casts leave out the "Ignore Raycast" layer unless a mask
 * is given, while the overlap and check forms start from all layers.
 */
#pragma once
// Convenience forms of the world's queries for code that holds a runtime.
#include "engine/physics/physics_world.h"

namespace engine::physics {

// Every function below goes through here, so they all need a runtime that can supply a
// PhysicsWorld.
inline PhysicsWorld& world(Runtime& rt) {
    return rt.system<PhysicsWorld>();
}

// The argument after the direction picks the overload: a RaycastHit chooses this one, a number the
// one without hit details.
inline bool raycast(Runtime& rt, const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                    float maxDistance = kInfiniteDistance, LayerMask mask = kDefaultRaycastLayers,
                    QueryTriggers triggers = QueryTriggers::UseGlobal) {
    return world(rt).raycast(origin, direction, hit, maxDistance, mask, triggers);
}
// The distance comes before the mask, and a LayerMask converts silently to float: passing the mask
// of layer 4 in fourth place means a distance of 16, not a filter. Name the distance whenever a
// mask is given.
inline bool raycast(Runtime& rt, const Vec3& origin, const Vec3& direction,
                    float maxDistance = kInfiniteDistance, LayerMask mask = kDefaultRaycastLayers,
                    QueryTriggers triggers = QueryTriggers::UseGlobal) {
    return world(rt).raycast(origin, direction, maxDistance, mask, triggers);
}
// A span cannot grow, so the caller's buffer sets how many hits can be stored.
inline int raycastAll(Runtime& rt, const Vec3& origin, const Vec3& direction,
                      std::span<RaycastHit> results, float maxDistance = kInfiniteDistance,
                      LayerMask mask = kDefaultRaycastLayers,
                      QueryTriggers triggers = QueryTriggers::UseGlobal) {
    return world(rt).raycastAll(origin, direction, results, maxDistance, mask, triggers);
}
// The radius stands before the direction here, with the hit after both.
inline bool sphereCast(Runtime& rt, const Vec3& origin, float radius, const Vec3& direction,
                       RaycastHit& hit, float maxDistance = kInfiniteDistance,
                       LayerMask mask = kDefaultRaycastLayers,
                       QueryTriggers triggers = QueryTriggers::UseGlobal) {
    return world(rt).sphereCast(origin, radius, direction, hit, maxDistance, mask, triggers);
}
// The capsule is given by two points and a radius, followed by the direction of travel.
inline bool capsuleCast(Runtime& rt, const Vec3& point1, const Vec3& point2, float radius,
                        const Vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfiniteDistance,
                        LayerMask mask = kDefaultRaycastLayers,
                        QueryTriggers triggers = QueryTriggers::UseGlobal) {
    return world(rt).capsuleCast(point1, point2, radius, direction, hit, maxDistance, mask,
                                 triggers);
}
// Orientation comes before the distance, unlike the other casts' optional arguments, so giving a
// distance means giving a rotation too. The default (1, 0, 0, 0) has w first and is no rotation.
inline bool boxCast(Runtime& rt, const Vec3& center, const Vec3& halfExtents, const Vec3& direction,
                    RaycastHit& hit, const Quat& orientation = Quat(1, 0, 0, 0),
                    float maxDistance = kInfiniteDistance, LayerMask mask = kDefaultRaycastLayers,
                    QueryTriggers triggers = QueryTriggers::UseGlobal) {
    return world(rt).boxCast(center, halfExtents, direction, hit, orientation, maxDistance, mask,
                             triggers);
}
// The colliders are written as plain pointers into the caller's buffer, which passes on no
// ownership.
inline int overlapSphere(Runtime& rt, const Vec3& center, float radius,
                         std::span<Collider*> results, LayerMask mask = kAllLayers,
                         QueryTriggers triggers = QueryTriggers::UseGlobal) {
    return world(rt).overlapSphere(center, radius, results, mask, triggers);
}
// Takes half extents: a box 2 wide is given as 1.
inline int overlapBox(Runtime& rt, const Vec3& center, const Vec3& halfExtents,
                      std::span<Collider*> results, const Quat& orientation = Quat(1, 0, 0, 0),
                      LayerMask mask = kAllLayers,
                      QueryTriggers triggers = QueryTriggers::UseGlobal) {
    return world(rt).overlapBox(center, halfExtents, results, orientation, mask, triggers);
}
inline int overlapCapsule(Runtime& rt, const Vec3& point1, const Vec3& point2, float radius,
                          std::span<Collider*> results, LayerMask mask = kAllLayers,
                          QueryTriggers triggers = QueryTriggers::UseGlobal) {
    return world(rt).overlapCapsule(point1, point2, radius, results, mask, triggers);
}
// The check forms take no buffer and give only a yes or no, for callers that don't need the
// colliders.
inline bool checkSphere(Runtime& rt, const Vec3& center, float radius, LayerMask mask = kAllLayers,
                        QueryTriggers triggers = QueryTriggers::UseGlobal) {
    return world(rt).checkSphere(center, radius, mask, triggers);
}
// Orientation stands before the mask here as well, so a mask alone cannot be given.
inline bool checkBox(Runtime& rt, const Vec3& center, const Vec3& halfExtents,
                     const Quat& orientation = Quat(1, 0, 0, 0), LayerMask mask = kAllLayers,
                     QueryTriggers triggers = QueryTriggers::UseGlobal) {
    return world(rt).checkBox(center, halfExtents, orientation, mask, triggers);
}
inline bool checkCapsule(Runtime& rt, const Vec3& point1, const Vec3& point2, float radius,
                         LayerMask mask = kAllLayers,
                         QueryTriggers triggers = QueryTriggers::UseGlobal) {
    return world(rt).checkCapsule(point1, point2, radius, mask, triggers);
}

}  // namespace engine::physics
