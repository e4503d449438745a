#pragma once
#include <optional>

#include "engine/core/math.h"

// Where the camera rig should aim in a level, worked out from what a phone screen shows: a
// little ahead of the player in the direction of travel, the level's whole width in view
// when it fits, never past the level's ends, and drawn towards the goal when it is near.
struct FramingInput {
    engine::Vec3 player{0};
    engine::Vec3 ahead{0};  // the look-ahead offset already scaled to metres
    engine::Vec3 levelMin{0};
    engine::Vec3 levelMax{0};
    std::optional<engine::Vec3> goal;
    float goalRange = 5;  // within it the aim moves towards the middle of player and goal
    // The aim stays this far inside the level's near end (low z, towards the camera, which
    // sees less behind its aim than ahead of it) and far end.
    float nearMargin = 4;
    float farMargin = 2;
    bool widthFits = true;  // the whole width is seen: the aim keeps to the level's middle
};

engine::Vec3 FrameTarget(const FramingInput& in);

// How far the ground is seen behind and ahead of the aim (along the offset's level direction)
// by a camera at `offset` from its aim looking at it with this vertical field of view.
struct GroundView {
    float behind = 0;
    float ahead = 0;
};
GroundView SeenAroundAim(const engine::Vec3& offset, float verticalFovDegrees);

// The camera distance at which `width` metres (plus `margin` on each side) fill the screen's
// width for a vertical field of view in degrees and a width / height aspect.
float FitDistance(float width, float margin, float verticalFovDegrees, float aspect);
