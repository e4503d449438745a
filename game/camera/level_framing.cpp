/*
 * Stateless geometry for framing a level. FrameTarget blends the aim towards the goal and then
 * clamps it, so the level's limits win, while SeenAroundAim and FitDistance turn lens and offset
 * into distances on the ground.
 */
#include "game/camera/level_framing.h"

#include <algorithm>
#include <cmath>

namespace {
float ClampInside(float v, float lo, float hi, float loMargin, float hiMargin) {
    // Margins too big for the level share it in proportion: 0 to 3 with margins 4 and 2 gives 2.
    // This also keeps clamp's bounds in order.
    if (hi - lo <= loMargin + hiMargin)
        return lo + (hi - lo) * loMargin / std::max(loMargin + hiMargin, 1e-3f);
    return std::clamp(v, lo + loMargin, hi - hiMargin);
}
}  // namespace

engine::Vec3 FrameTarget(const FramingInput& in) {
    engine::Vec3 aim = in.player + in.ahead;
    if (in.goal && in.goalRange > 0) {
        engine::Vec3 flat = *in.goal - in.player;
        flat.y = 0;
        float near = 1 - glm::length(flat) / in.goalRange;
        // With a range of 5, a goal 3.75 away blends halfway; from 2.5 inwards the aim is the
        // midpoint.
        if (near > 0) aim = glm::mix(aim, (in.player + *in.goal) * 0.5f, std::min(near * 2, 1.0f));
    }
    aim.x = in.widthFits ? (in.levelMin.x + in.levelMax.x) * 0.5f
                         : ClampInside(aim.x, in.levelMin.x, in.levelMax.x, 0, 0);
    aim.z = ClampInside(aim.z, in.levelMin.z, in.levelMax.z, in.nearMargin, in.farMargin);
    aim.y = 0;
    return aim;
}

GroundView SeenAroundAim(const engine::Vec3& offset, float verticalFovDegrees) {
    const float height = offset.y;
    const float back = glm::length(engine::Vec2(offset.x, offset.z));
    if (height <= 0) return {};
    const float pitch = std::atan2(height, back);
    const float half = glm::radians(verticalFovDegrees) * 0.5f;
    constexpr float kFar = 1000;  // the top edge of the view above the horizon
    GroundView v;
    // The bottom edge of the view meets the ground this far in front of the camera (behind
    // it, when it points past straight down).
    v.behind = back - height / std::tan(std::min(pitch + half, 3.14159f - 1e-3f));
    // Offset (0, 10, -8) at 60 degrees sees about 6.5 behind and 17.6 ahead.
    v.ahead = pitch - half > 1e-3f ? height / std::tan(pitch - half) - back : kFar;
    return v;
}

float FitDistance(float width, float margin, float verticalFovDegrees, float aspect) {
    float half = std::tan(glm::radians(verticalFovDegrees) * 0.5f) * std::max(aspect, 0.01f);
    return (width * 0.5f + margin) / std::max(half, 1e-3f);
}
