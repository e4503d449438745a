#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <span>
#include <vector>

#include "engine/jobs/job_system.h"
#include "engine/jobs/transform_job.h"
#include "toolkit/jobs/shuffle_jobs.h"
#include "toolkit/jobs/value_jobs.h"

namespace engine {
class Transform;
}

namespace Tamsel {

// Small computations run as jobs: every helper runs its job, waits for it and returns the
// result, so callers see an ordinary function. The job path and the direct path (NoJobs)
// differ where noted; the differences are relied on and kept.
//
// Costs: one value (Lerp, V3Lerp, NoiseV3, MoveToDirection, one transform) is a single job
// the caller waits for at once, so it runs on the calling thread under the job's rules;
// waking a worker would cost far more than the maths. Parallel-for jobs spread over the
// workers only when the element count makes that pay.
//
// Main thread only: NoJobs and BatchCount are read without synchronisation.
class DoJob {
  public:
    // Makes every helper compute on the calling thread by its direct rules.
    static inline bool NoJobs = false;
    // Indices a worker takes at a time in the parallel-for jobs.
    static inline int BatchCount = 64;

    // Jobs: f + (t - f) * (s * time), not clamped. NoJobs: the factor clamped to [0, 1].
    static float Lerp(float f, float t, float s, float time);
    // f + (t - f) * c, c = s * time clamped to [0, 1], in both paths.
    static glm::vec3 V3Lerp(const glm::vec3& f, const glm::vec3& t, float s, float time);
    // Sets the (local or world) position to V3Lerp(f, t, s, time).
    static void DoPosition(engine::Transform& transform, const glm::vec3& f, const glm::vec3& t,
                           float s, float time, bool local = false);
    // Turns the world rotation toward `to` by smooth * frame time (clamped to [0, 1]).
    static void MoveRotation(engine::Transform& transform, const glm::quat& to, float smooth);
    // Turns the local or world rotation toward the rotation of Euler degrees `to`, as above.
    static void MoveEulerAngles(engine::Transform& transform, const glm::vec3& to, float smooth,
                                bool local = false);

    // One instance matrix per position; see ComputeM4Job. Inputs shorter than positions are
    // reported and their missing entries get zero matrices.
    static std::vector<glm::mat4> ComputeM4(std::span<const glm::vec3> positions,
                                            std::span<const glm::vec3> rotations,
                                            std::span<const glm::vec3> scales,
                                            const std::vector<bool>& enable);
    // One randomly sized and turned instance matrix per position; see ComputeM4RandomJob.
    // Which index gets which draw follows the batch split. Always runs as a job.
    static std::vector<glm::mat4> ComputeM4Random(std::span<const glm::vec3> positions,
                                                  glm::vec2 randomSize, glm::vec3 randomRotation,
                                                  std::vector<glm::vec3>& sizeList,
                                                  std::vector<glm::vec3>& rotationList,
                                                  int seed = 1987);
    // Transform i gets local scale sizes[i], world position positions[i] and the world
    // rotation of Euler degrees rotations[i]. Always runs as a job.
    static void SetPosition(std::span<engine::Transform* const> transforms,
                            std::span<const glm::vec3> positions, std::span<const glm::vec3> sizes,
                            std::span<const glm::vec3> rotations);
    // The transforms' access handles, shuffled by seed. Always runs as a job.
    static std::vector<engine::TransformAccess> ShuffleJob(
        const std::vector<engine::Transform*>& transforms, int seed = 1987);
    // A copy of the array shuffled as the transform form shuffles as many transforms.
    template <class T>
    static std::vector<T> ShuffleJob(const std::vector<T>& array, int seed = 1987);

    // Jobs: gradient noise in [-1, 1] at (x * n, z * n). NoJobs: the same noise in [0, 1].
    // The result is (v, 0, v).
    static glm::vec3 NoiseV3(const glm::vec3& position, float n);
    // `amount` points of ring ringIndex of a radial layout (see EvaluateRadialPositionJob;
    // the direct path ignores ringIndex in the radius and uses NoiseV3's [0, 1] noise).
    static std::vector<glm::vec3> EvaluateRadialPosition(int ringIndex, int amount = 10,
                                                         float radius = 1, float ringOffset = 1,
                                                         float radiusGrowthMultiplier = 0,
                                                         float rotations = 1, float nthOffset = 0,
                                                         float spread = 1, float noise = 0);
    // A steering step toward target + offset. Jobs: see the MoveToDirection record. NoJobs:
    // zeroY flattens the direction, which is then normalised (zero when |d| <= 0.00001).
    static glm::vec3 MoveToDirection(const glm::vec3& target, const glm::vec3& offset,
                                     const glm::vec3& myself, float gravity, float speed,
                                     float time, bool zeroY = true);
    // Whether any collider of layerMask overlaps the ground sphere; see CheckSphereJob. The
    // physics query is passed in as overlaps(centre, radius, mask) -> bool and must ignore
    // triggers. Computed directly in both paths.
    template <class Overlaps>
    static bool CheckSphere(const glm::vec3& position, float groundedOffset, float groundedRadius,
                            std::uint32_t layerMask, Overlaps&& overlaps);

    template <class T>
    static std::vector<T> CopyToNative(const std::vector<T>& array) {
        return array;
    }

    // Sets NoJobs where worker threads are unavailable, then logs whether jobs work.
    static void CheckJob();

    // Runs a caller-built transform record (one with Execute(index, TransformAccess&)) over
    // one transform, on the calling thread.
    template <class Job>
    static void Run(const Job& job, engine::Transform& transform) {
        engine::runTransformJob(transform, [&job](std::size_t index, engine::TransformAccess& t) {
            job.Execute(index, t);
        });
    }
    // The same over an array, spread over the workers in BatchCount pieces.
    template <class Job>
    static void Run(const Job& job, engine::TransformAccessArray& transforms) {
        engine::runTransformJob(
            engine::JobSystem::instance(), transforms, batch(),
            [&job](std::size_t index, engine::TransformAccess& t) { job.Execute(index, t); });
    }

  private:
    static std::size_t batch() { return static_cast<std::size_t>(std::max(BatchCount, 1)); }
};

template <class T>
std::vector<T> DoJob::ShuffleJob(const std::vector<T>& array, int seed) {
    std::vector<T> result = array;
    RandomListJob<T> job{seed, array, result};
    engine::JobSystem::instance().runNow([&job] { job.Execute(); });
    return result;
}

template <class Overlaps>
bool DoJob::CheckSphere(const glm::vec3& position, float groundedOffset, float groundedRadius,
                        std::uint32_t layerMask, Overlaps&& overlaps) {
    CheckSphereJob query{position, groundedOffset, groundedRadius, layerMask};
    query.Execute(overlaps);
    return query.result;
}

}  // namespace Tamsel
