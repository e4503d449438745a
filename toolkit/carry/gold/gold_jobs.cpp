/*
 * Evaluates the two sway formulas through the job system; each job is a local captured by
 * reference, so it must finish before the function returns.
 */
#include "toolkit/carry/gold/gold_jobs.h"

#include "engine/jobs/job_system.h"

namespace Tamsel {

float CountCurve(float index, float count, float t) {
    MyCurveJob job{t, index, count};
    engine::JobSystem::instance().runNow([&job] { job.Execute(); });
    return job.result;
}

float CountPosition(float z, float size, float curve, float t) {
    MyCountJob job{t, z, size, curve};
    engine::JobSystem::instance().runNow([&job] { job.Execute(); });
    return job.result;
}

}  // namespace Tamsel
