/*
 * Computes single values and ring points from records whose inputs are filled in first and whose
 * result is read after Execute.
 */
#include "toolkit/jobs/value_jobs.h"

#include <cmath>
#include <numbers>

#include "engine/core/noise.h"
#include "toolkit/jobs/job_math.h"

namespace Tamsel {

void MathLerpJob::Execute() {
    result = f + (to - f) * (smooth * time);
}

void V3LerpJob::Execute() {
    result = JobMath::Lerp(old, to, JobMath::Factor(smooth, time));
}

void NoiseJob::Execute() {
    const float v = engine::gradientNoise(x * n, z * n);
    result = glm::vec3(v, 0.0f, v);
}

void MoveToDirection::Execute() {
    glm::vec3 d = target + offset - myself;
    // Gravity replaces the vertical part before the length is taken, so a strong fall also
    // shortens the horizontal step.
    if (zeroY) d.y = gravity * time;
    const float length = glm::length(d);
    // With speed 2 and time 0.1, a distance of 5 gives a step of 0.2 and a distance of 0.4 a step
    // of 0.08. A zero distance skips the division and gives no step.
    if (length >= 1.0f) d /= length;
    result = d * speed * time;
}

float EvaluateRadialPositionJob::Angle(std::size_t index, int amount, float rotations,
                                       float nthOffset, int ringIndex) {
    const float turn = static_cast<float>(index) * std::numbers::pi_v<float> * 2.0f * rotations /
                       static_cast<float>(amount);
    // Comparing with 0 also catches negative odd rings, where the remainder is -1.
    return turn + (ringIndex % 2 != 0 ? nthOffset : 0.0f);
}

void EvaluateRadialPositionJob::Execute(std::size_t index) const {
    const float i = static_cast<float>(index);
    const float angle = Angle(index, amount, rotations, nthOffset, ringIndex);
    const float r =
        ringOffset * static_cast<float>(ringIndex) + radius + radiusGrowthMultiplier * i;
    const float x = r * std::cos(angle);
    const float z = r * std::sin(angle);
    // One noise value moves x and z alike, so points shift along the diagonal before Spread scales
    // them.
    const float v = engine::gradientNoise(x * noiseBase, z * noiseBase);
    result[index] = glm::vec3((x + v) * Spread, 0.0f, (z + v) * Spread);
}

}  // namespace Tamsel
