#pragma once
#include <cstddef>
#include <utility>

#include "engine/jobs/job_system.h"
#include "engine/jobs/transform_access_array.h"

namespace engine {

// Transform jobs call body(index, TransformAccess&) once for every live transform of an
// array, spread over the workers, and return when all are done.
//
// The rule that makes this safe: a body reads and writes only the transform it is given
// (world values included) and may read anything that no body of the same job writes. World
// values are computed from the parent chain, so a transform whose parent chain holds another
// transform of the array runs on the same thread as that one, in array order. The outcome is
// therefore exactly that of running every index in array order on one thread.
template <class F>
void runTransformJob(JobSystem& jobs, TransformAccessArray& transforms, std::size_t batch, F&& body,
                     std::size_t inlineBelow = JobSystem::defaultInlineBelow) {
    const TransformJobPlan& plan = transforms.plan();
    auto runIndex = [&](std::size_t index) {
        if (Transform* transform = plan.transforms[index]) {
            TransformAccess access(*transform);
            body(index, access);
        }
    };
    if (plan.independent) {
        jobs.parallelFor(plan.transforms.size(), batch, runIndex, inlineBelow);
        return;
    }
    jobs.parallelFor(
        plan.groupCount(), batch,
        [&](std::size_t group) {
            for (std::size_t k = plan.groupStart[group]; k < plan.groupStart[group + 1]; ++k) {
                runIndex(plan.order[k]);
            }
        },
        inlineBelow);
}

template <class F>
void runTransformJob(TransformAccessArray& transforms, std::size_t batch, F&& body) {
    runTransformJob(JobSystem::instance(), transforms, batch, std::forward<F>(body));
}

// One transform, waited for at once: run on the calling thread as index 0, since handing it
// to a worker would only add the wake-up.
template <class F>
void runTransformJob(Transform& transform, F&& body) {
    TransformAccess access(transform);
    body(std::size_t{0}, access);
}

}  // namespace engine
