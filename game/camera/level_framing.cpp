#include "game/camera/level_framing.h"

#include <algorithm>
#include <cmath>

namespace {
float ClampInside(float v, float lo, float hi, float margin) {
    if (hi - lo <= 2 * margin) return (lo + hi) * 0.5f;
    return std::clamp(v, lo + margin, hi - margin);
}
}  // namespace

engine::Vec3 FrameTarget(const FramingInput& in) {
    engine::Vec3 aim = in.player + in.ahead;
    if (in.goal && in.goalRange > 0) {
        engine::Vec3 flat = *in.goal - in.player;
        flat.y = 0;
        float near = 1 - glm::length(flat) / in.goalRange;
        if (near > 0) aim = glm::mix(aim, (in.player + *in.goal) * 0.5f, std::min(near * 2, 1.0f));
    }
    aim.x = in.widthFits ? (in.levelMin.x + in.levelMax.x) * 0.5f
                         : ClampInside(aim.x, in.levelMin.x, in.levelMax.x, 0);
    aim.z = ClampInside(aim.z, in.levelMin.z, in.levelMax.z, in.endMargin);
    aim.y = 0;
    return aim;
}

float FitDistance(float width, float margin, float verticalFovDegrees, float aspect) {
    float half = std::tan(glm::radians(verticalFovDegrees) * 0.5f) * std::max(aspect, 0.01f);
    return (width * 0.5f + margin) / std::max(half, 1e-3f);
}
