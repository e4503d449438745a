#pragma once
#include <cstddef>
#include <glm/glm.hpp>
#include <span>

#include "toolkit/jobs/xorshift32.h"

namespace Tamsel {

// Instance matrices from positions, Euler rotations (degrees) and scales; a disabled entry
// gets a zero scale, so its matrix draws nothing.
struct ComputeM4Job {
    std::span<const glm::vec3> positions;
    std::span<const glm::vec3> rotations;
    std::span<const glm::vec3> scales;
    std::span<const bool> enable;
    std::span<glm::mat4> result;

    void Execute(std::size_t index) const;
};

// Instance matrices with a random uniform size in [randomSize.x, randomSize.y] and, per
// axis, a random angle in [0, r) where the randomRotation component r is positive (else r
// itself). Every copy of the record continues from the same generator state.
struct ComputeM4RandomJob {
    XorShift32 rnd;
    std::span<const glm::vec3> positions;
    glm::vec2 randomSize{1, 1};
    glm::vec3 randomRotation{0, 0, 0};
    std::span<glm::mat4> result;
    std::span<glm::vec3> size;
    std::span<glm::vec3> rotation;

    void Execute(std::size_t index);
};

}  // namespace Tamsel
