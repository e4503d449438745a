/*
 * Works out the upright world-space shape an obstacle cuts from the navigation mesh, and whether
 * that shape has changed enough to need a new cut. Enabling the component registers it with
 * NavWorld and disabling withdraws it. The change test measures a fresh footprint against carved_,
 * which is read but not written here.
 */
#include "engine/nav/nav_obstacle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/nav/nav_world.h"

namespace engine {

NavObstacle::Footprint NavObstacle::footprint() const {
    const Transform& t = transform();
    const Vec3 scale = glm::abs(t.lossyScale());
    const Quat rotation = t.rotation();
    Footprint f;
    f.shape = shape;
    f.center = t.transformPoint(center);
    if (shape == Shape::Capsule) {
        f.radius = radius * std::max(scale.x, scale.z);
        f.height = height * scale.y;
        return f;
    }
    const Vec3 half = glm::abs(size) * scale * 0.5f;
    const Vec3 up = rotation * kUp;
    // The limit lets a box tilt by about 0.8 degrees and still keep its yaw; beyond that, or
    // upside down, it takes the bounds below with yaw 0.
    if (up.y > 0.9999f) {
        const Vec3 forward = rotation * kForward;
        f.halfExtents = half;
        f.yawRadians = std::atan2(forward.x, forward.z);
    } else {
        // Upright bounds of the turned box.
        const glm::mat3 m = glm::mat3_cast(rotation);
        // Half extents of 1 rolled 45 degrees about z give 1.41, 1.41 and 1.
        for (int axis = 0; axis < 3; ++axis) {
            f.halfExtents[axis] = std::abs(m[0][axis]) * half.x + std::abs(m[1][axis]) * half.y +
                                  std::abs(m[2][axis]) * half.z;
        }
    }
    return f;
}

bool NavObstacle::movedSinceCut(const Footprint& now) const {
    const Footprint& was = carved_;
    if (now.shape != was.shape) return true;
    float change = glm::distance(now.center, was.center);
    if (now.shape == Shape::Box) {
        const Vec3 grown = glm::abs(now.halfExtents - was.halfExtents);
        change = std::max(change, std::max(grown.x, std::max(grown.y, grown.z)));
        // A turn moves the box's far corners by the angle times their distance.
        float turn = std::abs(now.yawRadians - was.yawRadians);
        // Yaw wraps at half a turn: 179 to -179 degrees differs by 358, which becomes 2.
        turn = std::min(turn, 2.0f * glm::pi<float>() - turn);
        change = std::max(change, turn * glm::length(Vec2(now.halfExtents.x, now.halfExtents.z)));
    } else {
        change = std::max(
            change, std::max(std::abs(now.radius - was.radius), std::abs(now.height - was.height)));
    }
    return change > moveThreshold;
}

void NavObstacle::onEnable() {
    runtime().system<NavWorld>().addObstacle(*this);
}

void NavObstacle::onDisable() {
    if (NavWorld* world = runtime().findSystem<NavWorld>()) world->removeObstacle(*this);
}

}  // namespace engine
