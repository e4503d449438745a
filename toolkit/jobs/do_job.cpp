/*
 * Offers interpolation, matrix, noise and transform work, either computed inline or handed to the
 * engine's job system, as the NoJobs flag selects. Single-value methods run one job with runNow
 * and then read its result field; array methods size their output first and let parallel jobs fill
 * it by index. Some methods only log a line under NoJobs and use the job path anyway. CheckJob
 * turns the flag on for web builds, so there it has to run before the calls that should stay
 * inline.
 */
#include "toolkit/jobs/do_job.h"

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/noise.h"
#include "engine/core/runtime.h"
#include "toolkit/core/string_extensions.h"
#include "toolkit/jobs/job_math.h"
#include "toolkit/jobs/matrix_jobs.h"
#include "toolkit/jobs/transform_jobs.h"

namespace Tamsel {

namespace {

engine::JobSystem& jobs() {
    return engine::JobSystem::instance();
}

// Without a current runtime the step is 0, so the rotation moves that use it still get a defined
// time.
float frameTime() {
    const engine::Runtime* runtime = engine::Runtime::current();
    return runtime ? runtime->time().deltaTime : 0.0f;
}

// Reports inputs shorter than the element count; their missing entries are left as the
// zero-filled scratch output has them (or the transform untouched).
std::size_t checkedLength(const char* operation, std::size_t count,
                          std::initializer_list<std::pair<const char*, std::size_t>> inputs) {
    // Starting from count means longer inputs never raise the result. Ten positions with 8
    // rotations, 10 scales and 10 flags give 8, and the message lists all three lengths.
    std::size_t shortest = count;
    for (const auto& [name, length] : inputs) shortest = std::min(shortest, length);
    if (shortest < count) {
        std::string message = std::string(operation) + ": only " + std::to_string(shortest) +
                              " of " + std::to_string(count) + " entries have every input (";
        const char* separator = "";
        for (const auto& [name, length] : inputs) {
            message += separator + std::string(name) + " " + std::to_string(length);
            separator = ", ";
        }
        engine::Log::error(message + "); the rest are left unset");
    }
    return shortest;
}

}  // namespace

// Both branches take the same four inputs. Where JobMath::Factor gives 0.25, moving from 2 to 10
// yields 2 + 8 * 0.25 = 4 on the inline path.
float DoJob::Lerp(float f, float t, float s, float time) {
    if (NoJobs) return f + (t - f) * JobMath::Factor(s, time);
    MathLerpJob job{f, t, s, time};
    // job is a local captured by reference and its result is read on the next line, so this relies
    // on runNow returning only after the job has finished.
    jobs().runNow([&job] { job.Execute(); });
    return job.result;
}

glm::vec3 DoJob::V3Lerp(const glm::vec3& f, const glm::vec3& t, float s, float time) {
    if (NoJobs) return JobMath::Lerp(f, t, JobMath::Factor(s, time));
    V3LerpJob job{f, t, s, time};
    jobs().runNow([&job] { job.Execute(); });
    return job.result;
}

void DoJob::DoPosition(engine::Transform& transform, const glm::vec3& f, const glm::vec3& t,
                       float s, float time, bool local) {
    if (NoJobs) {
        // V3Lerp tests NoJobs itself, so this call stays inline too.
        const glm::vec3 position = V3Lerp(f, t, s, time);
        if (local) {
            transform.setLocalPosition(position);
        } else {
            transform.setPosition(position);
        }
        return;
    }
    Run(Tamsel::MovePosition{local, true, f, t, s, time}, transform);
}

// Both paths of the rotation moves compute the same; one transform runs on the calling
// thread either way.
void DoJob::MoveRotation(engine::Transform& transform, const glm::quat& to, float smooth) {
    Run(Tamsel::MoveRotation{false, to, smooth, frameTime()}, transform);
}

void DoJob::MoveEulerAngles(engine::Transform& transform, const glm::vec3& to, float smooth,
                            bool local) {
    Run(MoveRotationEulerAngles{local, to, smooth, frameTime()}, transform);
}

std::vector<glm::mat4> DoJob::ComputeM4(std::span<const glm::vec3> positions,
                                        std::span<const glm::vec3> rotations,
                                        std::span<const glm::vec3> scales,
                                        const std::vector<bool>& enable) {
    const std::size_t count = checkedLength(
        "ComputeM4", positions.size(),
        {{"rotations", rotations.size()}, {"scales", scales.size()}, {"enable", enable.size()}});
    // Sized by the positions rather than by count, so the output keeps one matrix per position and
    // entries beyond the shortest input stay all zero.
    std::vector<glm::mat4> result(positions.size(), glm::mat4(0.0f));
    // The flags as a plain bool array, which the packed vector<bool> is not.
    auto flags = std::make_unique<bool[]>(count);
    for (std::size_t i = 0; i < count; ++i) flags[i] = enable[i];

    // The job works on flags and result, which belong to this call; both branches below finish
    // with it before the return.
    const ComputeM4Job job{positions, rotations, scales, std::span<const bool>(flags.get(), count),
                           result};
    if (NoJobs) {
        for (std::size_t i = 0; i < count; ++i) job.Execute(i);
    } else {
        jobs().parallelFor(count, batch(), [&job](std::size_t i) { job.Execute(i); });
    }
    return result;
}

std::vector<glm::mat4> DoJob::ComputeM4Random(std::span<const glm::vec3> positions,
                                              glm::vec2 randomSize, glm::vec3 randomRotation,
                                              std::vector<glm::vec3>& sizeList,
                                              std::vector<glm::vec3>& rotationList, int seed) {
    // NoJobs only adds this log line; the batched path below runs either way.
    if (NoJobs) engine::Log::info("ComputeM4Random no job");
    if (seed == 0) {
        engine::Log::warning(
            "ComputeM4Random: seed 0 leaves the generator at zero, so every size is the "
            "smallest and every random angle 0");
    }
    const std::size_t count = positions.size();
    std::vector<glm::mat4> result(count, glm::mat4(0.0f));
    // Whatever the caller had in the two lists is replaced. They get their final size before the
    // job is built on them, since the batches write by index and must not make them grow.
    sizeList.assign(count, glm::vec3(0.0f));
    rotationList.assign(count, glm::vec3(0.0f));

    const ComputeM4RandomJob job{XorShift32(static_cast<std::uint32_t>(seed)),
                                 positions,
                                 randomSize,
                                 randomRotation,
                                 result,
                                 sizeList,
                                 rotationList};
    // Every batch works on its own copy of the record, so each starts from the same
    // generator state, as every worker would.
    jobs().parallelForBatches(count, batch(), [&job](std::size_t begin, std::size_t end) {
        // Declared outside the loop so the generator state carries on from entry to entry within a
        // batch. The batch size therefore affects the outcome: with batches of 4, entries 0, 4 and
        // 8 start from the same state.
        ComputeM4RandomJob local = job;
        for (std::size_t i = begin; i < end; ++i) local.Execute(i);
    });
    return result;
}

void DoJob::SetPosition(std::span<engine::Transform* const> transforms,
                        std::span<const glm::vec3> positions, std::span<const glm::vec3> sizes,
                        std::span<const glm::vec3> rotations) {
    if (NoJobs) engine::Log::info("SetPosition no job");
    const std::size_t count = checkedLength("SetPosition", transforms.size(),
                                            {{"positions", positions.size()},
                                             {"sizes", sizes.size()},
                                             {"rotations", rotations.size()}});
    // Only the first count transforms are handed over, so the job never indexes past the shortest
    // of the three arrays.
    engine::TransformAccessArray access(transforms.first(count));
    Run(TransformSetMRSJob{false, positions, false, rotations, sizes}, access);
}

std::vector<engine::TransformAccess> DoJob::ShuffleJob(
    const std::vector<engine::Transform*>& transforms, int seed) {
    if (NoJobs) engine::Log::info("ShuffleJob no job");
    std::vector<engine::TransformAccess> handles(transforms.size());
    engine::TransformAccessArray access(transforms);
    // The handles must be collected before the shuffle reads them. The shuffle writes to a
    // separate vector, so the caller's list keeps its order.
    Run(TransformAccessListJob{handles}, access);

    std::vector<engine::TransformAccess> result(handles.size());
    const RandomTransformListJob shuffle{seed, handles, result};
    jobs().runNow([&shuffle] { shuffle.Execute(); });
    return result;
}

glm::vec3 DoJob::NoiseV3(const glm::vec3& position, float n) {
    if (NoJobs) {
        // Only x and z are sampled; position.y has no effect, and the one noise value is used for
        // both horizontal axes.
        const float v = engine::perlinNoise(position.x * n, position.z * n);
        return {v, 0.0f, v};
    }
    NoiseJob job{n, position.x, position.z};
    jobs().runNow([&job] { job.Execute(); });
    return job.result;
}

std::vector<glm::vec3> DoJob::EvaluateRadialPosition(int ringIndex, int amount, float radius,
                                                     float ringOffset, float radiusGrowthMultiplier,
                                                     float rotations, float nthOffset, float spread,
                                                     float noise) {
    // Checked before the cast to an unsigned size, where -1 would become a huge count and the
    // allocation would fail.
    if (amount < 0) {
        engine::Log::error("EvaluateRadialPosition: amount " + std::to_string(amount) +
                           " is negative; no points are made");
        return {};
    }
    const auto count = static_cast<std::size_t>(amount);
    std::vector<glm::vec3> result(count, glm::vec3(0.0f));
    if (!NoJobs) {
        const EvaluateRadialPositionJob job{
            amount, radius, ringOffset, radiusGrowthMultiplier, rotations, nthOffset, ringIndex,
            spread, noise,  result};
        jobs().parallelFor(count, batch(), [&job](std::size_t i) { job.Execute(i); });
        return result;
    }
    for (std::size_t index = 0; index < count; ++index) {
        const float angle =
            EvaluateRadialPositionJob::Angle(index, amount, rotations, nthOffset, ringIndex);
        // The radius grows with the index: radius 2, offset 1 and growth 0.5 put index 4 at 2 + 1
        // + 4 * 0.5 = 5.
        const float r = radius + ringOffset + static_cast<float>(index) * radiusGrowthMultiplier;
        const float x = r * std::cos(angle);
        const float z = r * std::sin(angle);
        const glm::vec3 v = NoiseV3(glm::vec3(x, 0.0f, z), noise);
        // NoJobs is set on this path, so NoiseV3 returns a y of 0 and the points lie in the plane
        // y = 0. The noise is added before the spread scales the sum.
        result[index] = glm::vec3((x + v.x) * spread, v.y * spread, (z + v.z) * spread);
    }
    return result;
}

glm::vec3 DoJob::MoveToDirection(const glm::vec3& target, const glm::vec3& offset,
                                 const glm::vec3& myself, float gravity, float speed, float time,
                                 bool zeroY) {
    if (NoJobs) {
        glm::vec3 d = target + offset - myself;
        // Flattened before the length is taken, so a height difference does not slow the
        // horizontal movement.
        if (zeroY) d.y = 0.0f;
        const float length = glm::length(d);
        // A target practically reached gives no movement instead of a division by zero. The return
        // value is a displacement, not a position: a difference of (3, 0, 4) with speed 2 and time
        // 0.5 has length 5 and gives (0.6, 0, 0.8).
        d = length > 0.00001f ? d / length : glm::vec3(0.0f);
        return d * speed * time;
    }
    Tamsel::MoveToDirection job{zeroY, gravity, target, offset, myself, speed, time};
    jobs().runNow([&job] { job.Execute(); });
    return job.result;
}

void DoJob::CheckJob() {
#if defined(__EMSCRIPTEN__)
    // The web player has no worker threads.
    NoJobs = true;
#endif
    const std::string text = std::string("Job can") + (NoJobs ? "`t" : "") + " work";
    // Grey reports that jobs are off, green that they are on.
    const glm::vec3 colour = NoJobs ? glm::vec3(0.5f, 0.5f, 0.5f) : glm::vec3(0.0f, 1.0f, 0.0f);
    engine::Log::info(TamselStringExtensions::AddColor(text, colour));
}

}  // namespace Tamsel
