/*
 * Small vector and number helpers that keep no state of their own. Only MultiplyVector3 has two
 * paths, a direct product or a job, chosen by DoJob::NoJobs.
 */
#include "toolkit/core/vector_extensions.h"

#include <cmath>

#include "engine/jobs/job_system.h"
#include "toolkit/jobs/do_job.h"

namespace Tamsel::TamselExtensions {

glm::vec3 GetBetweenPoint(const glm::vec3& start, const glm::vec3& end, float percent) {
    const glm::vec3 offset = end - start;
    const float distance = glm::length(offset);
    // The guard avoids dividing by a length near zero, which would give NaN for equal points.
    if (distance > 0.00001f) return start + (offset / distance) * (distance * percent);
    return start;
}

glm::vec3 MultiplyVector3(const glm::vec3& v, const glm::vec3& n) {
    if (DoJob::NoJobs) return v * n;
    MultiplyVector3Job job{glm::vec3(0.0f), v, n};
    // The job lives on this stack frame and its result is read on the next line, so the call must
    // finish before returning.
    engine::JobSystem::instance().runNow([&job] { job.Execute(); });
    return job.result;
}

glm::vec2 ToV2(const glm::vec3& position) {
    return {position.x, position.z};
}

glm::vec2 ToV2YZ(const glm::vec3& position) {
    if (position.y == 0.0f || std::isnan(position.y)) return {position.x, position.z};
    return {position.x, position.y};
}

float Progress(int length, int index) {
    // Both casts come before the division: index 1 of length 4 gives 0.25, where integer division
    // would give 0.
    return static_cast<float>(index) / static_cast<float>(length);
}

}  // namespace Tamsel::TamselExtensions
