#pragma once
#include <algorithm>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Interpolation rules shared by the job records and the direct paths of DoJob.
namespace Tamsel::JobMath {

// The factor s * time, clamped to [0, 1] so that a move never overshoots its target.
inline float Factor(float smooth, float time) {
    return std::clamp(smooth * time, 0.0f, 1.0f);
}

inline glm::vec3 Lerp(const glm::vec3& from, const glm::vec3& to, float factor) {
    return from + (to - from) * factor;
}

// Normalised interpolation along the shorter arc.
inline glm::quat NLerp(const glm::quat& from, glm::quat to, float factor) {
    if (glm::dot(from, to) < 0.0f) to = -to;
    const glm::quat mixed(from.w + (to.w - from.w) * factor, from.x + (to.x - from.x) * factor,
                          from.y + (to.y - from.y) * factor, from.z + (to.z - from.z) * factor);
    return glm::normalize(mixed);
}

}  // namespace Tamsel::JobMath
