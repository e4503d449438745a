#pragma once
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <span>

namespace Tamsel {

// f + (to - f) * (smooth * time) with the factor NOT clamped: the job path of Lerp may
// overshoot, unlike the direct path.
struct MathLerpJob {
    float f = 0;
    float to = 0;
    float smooth = 0;
    float time = 0;
    float result = 0;

    void Execute();
};

// old + (to - old) * c with c = smooth * time clamped to [0, 1].
struct V3LerpJob {
    glm::vec3 old{0};
    glm::vec3 to{0};
    float smooth = 0;
    float time = 0;
    glm::vec3 result{0};

    void Execute();
};

// Gradient noise in [-1, 1] at (x * n, z * n), as (v, 0, v).
struct NoiseJob {
    float n = 0;
    float x = 0;
    float z = 0;
    glm::vec3 result{0};

    void Execute();
};

// A steering step toward target + offset. When zeroY is set the vertical part becomes
// gravity * time; the direction is shortened to length 1 only when it is longer, so a
// nearby target gives a proportionally shorter step.
struct MoveToDirection {
    bool zeroY = true;
    float gravity = 0;
    glm::vec3 target{0};
    glm::vec3 offset{0};
    glm::vec3 myself{0};
    float speed = 0;
    float time = 0;
    glm::vec3 result{0};

    void Execute();
};

// Points of one ring of a radial layout, one per index. Ring radius grows by ringOffset per
// ring and by radiusGrowthMultiplier per point; odd rings turn by nthOffset radians.
struct EvaluateRadialPositionJob {
    int amount = 10;
    float radius = 1;
    float ringOffset = 1;
    float radiusGrowthMultiplier = 0;
    float rotations = 1;
    float nthOffset = 0;
    int ringIndex = 0;
    float Spread = 1;
    float noiseBase = 0;
    std::span<glm::vec3> result;

    void Execute(std::size_t index) const;
    // The angle in radians of point index, shared with the direct path.
    static float Angle(std::size_t index, int amount, float rotations, float nthOffset,
                       int ringIndex);
};

// Whether any collider of the WaterLayers mask (triggers ignored) overlaps the sphere of
// GroundedRadius around position - (0, GroundedOffset, 0). The world query is given by the
// caller as overlaps(centre, radius, mask) -> bool.
struct CheckSphereJob {
    glm::vec3 position{0};
    float GroundedOffset = 0;
    float GroundedRadius = 0;
    std::uint32_t WaterLayers = 0;
    bool result = false;

    template <class Overlaps>
    void Execute(Overlaps&& overlaps) {
        const glm::vec3 centre = position - glm::vec3(0.0f, GroundedOffset, 0.0f);
        result = static_cast<bool>(overlaps(centre, GroundedRadius, WaterLayers));
    }
};

}  // namespace Tamsel
