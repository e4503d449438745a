/*
 * Turns wall settings into invisible barriers in two steps. Layout is pure arithmetic from an
 * area's position and scale to a list of foot positions and sizes; Raise then makes a scene object
 * with a box collider for each entry. The two are joined only by the shape list and the height,
 * which the caller must keep the same in both.
 */
#include "toolkit/flow/auto_air_wall.h"

#include "engine/assets/registrar.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/physics/box_collider.h"

namespace Tamsel {

namespace {
const auto kRegistration = engine::Registrar<AutoAirWall>("AutoAirWall")
                               .field("enabled", &AutoAirWall::enabled)
                               .field("airWallHeight", &AutoAirWall::airWallHeight)
                               .field("sameEdge", &AutoAirWall::sameEdge)
                               .field("top", &AutoAirWall::top)
                               .field("left", &AutoAirWall::left)
                               .field("right", &AutoAirWall::right)
                               .field("bottom", &AutoAirWall::bottom);
}  // namespace

namespace AirWalls {

std::vector<AirWallShape> Layout(const AutoAirWall& settings, const engine::Vec3& p,
                                 const engine::Vec3& s, float edge) {
    // The height comes from the settings alone; the area's own y scale is not used.
    const float h = settings.airWallHeight;
    std::vector<AirWallShape> walls;
    // The extra 0.5 is half the wall's thickness, so its inner face meets the edge. An area at the
    // origin 10 wide and 6 deep, with edge 2, gets this wall centred at z 3.5 and 12 long, which
    // also covers the ends of the side walls.
    if (settings.top) walls.push_back({{p.x, p.y, p.z + s.z / 2 + 0.5f}, {s.x + edge, h, 1}});
    if (settings.bottom) walls.push_back({{p.x, p.y, p.z - 0.5f - s.z / 2}, {s.x + edge, h, 1}});
    // The side walls are exactly as long as the area is deep; closing the corners is left to edge.
    if (settings.left) walls.push_back({{p.x - 0.5f - s.x / 2, p.y, p.z}, {1, h, s.z}});
    if (settings.right) walls.push_back({{p.x + s.x / 2 + 0.5f, p.y, p.z}, {1, h, s.z}});
    return walls;
}

std::vector<engine::SceneObject*> Raise(engine::Transform& owner,
                                        const std::vector<AirWallShape>& walls, float height,
                                        bool navObstacle) {
    engine::Runtime& rt = owner.object().runtime();
    std::vector<engine::SceneObject*> made;
    made.reserve(walls.size());
    for (const AirWallShape& shape : walls) {
        engine::SceneObject* wall = rt.createObject("AirWall");
        engine::Transform& t = wall->transform();
        t.setPosition(shape.center);
        // Parented keeping its world pose, so the wall keeps unit scale under a scaled area.
        t.setParent(&owner, true);
        // Lifts the box by half its height, expressed in the wall's own axes. With height 4 and a
        // shape 4 tall, the centre is 2 up and the bottom rests on the foot; differing values
        // would sink or raise it.
        const engine::Vec3 center = t.inverseTransformDirection(engine::kUp * (height / 2));
        wall->addComponent<engine::BoxCollider>(shape.size, center);
        if (navObstacle) {
            auto* obstacle = wall->addComponent<engine::NavObstacle>();
            obstacle->shape = engine::NavObstacle::Shape::Box;
            obstacle->size = shape.size;
            // The same offset as the collider, so both boxes cover the same space.
            obstacle->center = center;
        }
        // Appended in the order of the shapes, so the two lists pair by index.
        made.push_back(wall);
    }
    return made;
}

}  // namespace AirWalls

}  // namespace Tamsel
