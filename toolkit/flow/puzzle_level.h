#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/material.h"
#include "toolkit/flow/auto_air_wall.h"

namespace Tamsel {

// The root of a level template: its spawn place, its floor, and the air walls round the floor.
class PuzzleLevel : public engine::Component {
  public:
    engine::Handle<engine::Transform> bornPlace;
    // Its position and local scale define the walled area.
    engine::Handle<engine::Transform> floor;
    AutoAirWall autoAirWall;

    // World position of the spawn place; the level's own position without one.
    engine::Vec3 BornPosition() const;

    // Editor command: gives every object named "Floor" below transform (not looking inside
    // one) the material.
    void CheckChild(engine::Transform& transform, const engine::MaterialRef& material);

    void onCreate() override;
};

}  // namespace Tamsel
