#pragma once
#include <glm/glm.hpp>

namespace Tamsel {

// The one-shot job behind MultiplyVector3.
struct MultiplyVector3Job {
    glm::vec3 result{0};
    glm::vec3 v{0};
    glm::vec3 n{0};

    void Execute() { result = v * n; }
};

}  // namespace Tamsel

// Helpers over vectors and numbers.
namespace Tamsel::TamselExtensions {

// The point at `percent` of the way from start to end, not clamped (2 lies beyond end);
// start itself when the two points (almost) coincide.
glm::vec3 GetBetweenPoint(const glm::vec3& start, const glm::vec3& end, float percent = 0.5f);

// Component-wise product; a job unless DoJob::NoJobs is set (the value is the same).
glm::vec3 MultiplyVector3(const glm::vec3& v, const glm::vec3& n);

// The ground-plane coordinates (x, z).
glm::vec2 ToV2(const glm::vec3& position);

// (x, y), or (x, z) when y is exactly 0 or not a number.
glm::vec2 ToV2YZ(const glm::vec3& position);

// index / length; infinite or not a number for length 0.
float Progress(int length, int index);

}  // namespace Tamsel::TamselExtensions
