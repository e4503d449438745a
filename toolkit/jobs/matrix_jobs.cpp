/*
 * Builds one instance matrix per call, from given arrays or from random draws that are also
 * written back to the size and rotation spans.
 */
#include "toolkit/jobs/matrix_jobs.h"

#include "engine/core/math.h"

namespace Tamsel {

void ComputeM4Job::Execute(std::size_t index) const {
    const glm::vec3 scale = enable[index] ? scales[index] : glm::vec3(0.0f);
    result[index] =
        engine::trsMatrix(positions[index], engine::quatFromEuler(rotations[index]), scale);
}

void ComputeM4RandomJob::Execute(std::size_t index) {
    const float uniform = randomSize.x + (randomSize.y - randomSize.x) * rnd.NextFloat();
    glm::vec3 angles;
    for (int axis = 0; axis < 3; ++axis) {
        const float range = randomRotation[axis];
        // Only a positive range uses up a draw, so changing a component from 0 to 90 shifts every
        // later draw of this record.
        angles[axis] = range > 0.0f ? range * rnd.NextFloat() : range;
    }
    size[index] = glm::vec3(uniform);
    rotation[index] = angles;
    result[index] = engine::trsMatrix(positions[index], engine::quatFromEuler(angles), size[index]);
}

}  // namespace Tamsel
