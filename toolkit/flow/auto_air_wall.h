#pragma once
#include <vector>

#include "engine/core/math.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace Tamsel {

// Which invisible walls to raise round an area, and how high.
struct AutoAirWall {
    bool enabled = false;
    float airWallHeight = 1;
    // The far and near walls are as long as the area instead of 2 units longer.
    bool sameEdge = false;
    bool top = true;
    bool left = true;
    bool right = true;
    bool bottom = true;
};

// One wall in world units: the middle of its foot and its size.
struct AirWallShape {
    engine::Vec3 center{0};
    engine::Vec3 size{0};
};

namespace AirWalls {

// The walls round an area at `position` with local scale `scale`, in the order top, bottom,
// left, right, for the sides that are set. `edge` is what the far and near walls add to
// the area's width. Walls are one unit thick and sit just outside the edges.
std::vector<AirWallShape> Layout(const AutoAirWall& settings, const engine::Vec3& position,
                                 const engine::Vec3& scale, float edge);

// Makes one "AirWall" object per shape under `owner`, each with a box collider standing on
// the shape's foot; with `navObstacle`, also a navigation obstacle of the same box.
std::vector<engine::SceneObject*> Raise(engine::Transform& owner,
                                        const std::vector<AirWallShape>& walls, float height,
                                        bool navObstacle);

}  // namespace AirWalls

}  // namespace Tamsel
