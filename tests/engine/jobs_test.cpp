/*
 * Drives a job system through its public calls and checks that work is done exactly as often as
 * asked, on the right thread, and before a wait or shutdown returns. Many tests build their own
 * JobSystem with a fixed worker count, so they don't depend on the machine; the last one compares
 * the shared instance with the default count. visitCounts runs a parallel loop over per-index
 * counters and hands back plain totals for the tests to check. The tests that block a worker or
 * nest waits rely on the waiting thread doing queued work itself.
 */
#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <cstdlib>
#include <latch>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/app_identity.h"
#include "engine/jobs/job_system.h"

namespace {

using engine::JobHandle;
using engine::JobSystem;

// Counts visits per index; more than one visit or none is the fault.
std::vector<int> visitCounts(JobSystem& jobs, std::size_t count, std::size_t batch,
                             std::size_t inlineBelow) {
    // Atomics can't be copied or moved, so the vector gets its full size here and is never grown;
    // the counters start at zero.
    std::vector<std::atomic<int>> visits(count);
    // Relaxed increments are enough, since the loads below only need parallelFor to have finished
    // each call before it returns. The lambda holds references to locals, which needs the same
    // guarantee.
    jobs.parallelFor(
        count, batch, [&](std::size_t i) { visits[i].fetch_add(1, std::memory_order_relaxed); },
        inlineBelow);
    std::vector<int> result;
    for (auto& v : visits) result.push_back(v.load());
    return result;
}

TEST(JobSystem, ParallelForVisitsEveryIndexExactlyOnce) {
    JobSystem jobs(4);
    // The counts straddle the batch size 64, and 100'003 leaves a short last batch: 1 item for
    // batches of 7, 35 for 64 and 3 for 5000. Empty ranges and a batch of 0 must work too.
    const std::size_t counts[] = {0, 1, 2, 63, 64, 65, 1000, 100'003};
    const std::size_t batches[] = {0, 1, 7, 64, 5000};
    for (std::size_t count : counts) {
        for (std::size_t batch : batches) {
            // No count is below 0, so the first value keeps the inline shortcut out; the default
            // lets small counts take it.
            for (std::size_t inlineBelow : {std::size_t{0}, JobSystem::defaultInlineBelow}) {
                const auto visits = visitCounts(jobs, count, batch, inlineBelow);
                for (std::size_t i = 0; i < count; ++i) {
                    // Asserting stops at the first bad index, so one fault doesn't print thousands
                    // of failures.
                    ASSERT_EQ(visits[i], 1) << "count " << count << " batch " << batch
                                            << " inlineBelow " << inlineBelow << " index " << i;
                }
            }
        }
    }
}

TEST(JobSystem, ParallelForBatchesCoverTheRangeInBatchSizedPieces) {
    JobSystem jobs(3);
    std::mutex mutex;
    // Sorted by begin, so pieces that finish in any order can still be walked from the start of
    // the range.
    std::set<std::pair<std::size_t, std::size_t>> ranges;
    jobs.parallelForBatches(
        1000, 64,
        [&](std::size_t begin, std::size_t end) {
            std::lock_guard lock(mutex);
            ranges.emplace(begin, end);
        },
        0);
    // A piece has to begin where the one before it ended, which catches gaps and overlaps. 1000
    // items give 15 pieces up to 960 and a last one of 40.
    std::size_t expectedBegin = 0;
    for (auto [begin, end] : ranges) {
        EXPECT_EQ(begin, expectedBegin);
        EXPECT_EQ(end, std::min<std::size_t>(begin + 64, 1000));
        expectedBegin = end;
    }
    // Needed because the loop above would also pass on an empty set or a missing tail.
    EXPECT_EQ(expectedBegin, 1000u);

    // Run inline, the pieces are the same size.
    std::vector<std::pair<std::size_t, std::size_t>> inlineRanges;
    // Run on the caller, the pieces need no lock and arrive in order, so a plain vector will do.
    jobs.parallelForBatches(10, 4,
                            [&](std::size_t b, std::size_t e) { inlineRanges.emplace_back(b, e); });
    EXPECT_EQ(inlineRanges,
              (std::vector<std::pair<std::size_t, std::size_t>>{{0, 4}, {4, 8}, {8, 10}}));
}

TEST(JobSystem, SmallParallelForRunsOnTheCallingThread) {
    JobSystem jobs(2);
    const auto caller = std::this_thread::get_id();
    std::atomic<int> elsewhere = 0;
    auto check = [&](std::size_t) {
        if (std::this_thread::get_id() != caller) ++elsewhere;
    };
    jobs.parallelFor(64, 64, check, 0);  // one batch
    jobs.parallelFor(1000, 8, check);    // below the default threshold
    EXPECT_EQ(elsewhere, 0);
}

TEST(JobSystem, SpreadsWorkOverWorkers) {
    JobSystem jobs(2);
    const auto caller = std::this_thread::get_id();
    std::atomic<bool> elsewhere = false;
    // Keep the caller in its first batch until a worker shows up with another one.
    jobs.parallelFor(
        2, 1,
        [&](std::size_t) {
            // The worker's flag is what frees the caller from its loop below. If no worker took an
            // item, the test would hang rather than fail.
            if (std::this_thread::get_id() != caller) {
                elsewhere = true;
                return;
            }
            while (!elsewhere) std::this_thread::yield();
        },
        0);
    EXPECT_TRUE(elsewhere);
}

TEST(JobSystem, ScheduledJobRunsAndWaitSeesItsResult) {
    JobSystem jobs(2);
    int result = 0;
    JobHandle handle = jobs.schedule([&] { result = 42; });
    // result is a plain int, so reading it afterwards relies on wait() making the job's write
    // visible here.
    handle.wait();
    EXPECT_TRUE(handle.done());
    EXPECT_EQ(result, 42);
    // A handle without a job counts as done, and waiting on it must return.
    EXPECT_TRUE(JobHandle().done());
    JobHandle().wait();
}

TEST(JobSystem, RunNowRunsOnTheCallingThread) {
    const auto caller = std::this_thread::get_id();
    std::thread::id ranOn;
    JobSystem::instance().runNow([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, caller);
}

// The single worker is kept busy; the caller alone must finish what it waits for.
TEST(JobSystem, WaitingFinishesWorkWhenNoWorkerIsFree) {
    JobSystem jobs(1);
    std::latch release(1);
    // Has to be seen set before more jobs are queued: otherwise the caller, working while it
    // waits, could pick up the blocker itself and hang on the latch.
    std::atomic<bool> blockerStarted = false;
    JobHandle blocker = jobs.schedule([&] {
        blockerStarted = true;
        release.wait();
    });
    while (!blockerStarted) std::this_thread::yield();

    int single = 0;
    jobs.schedule([&] { single = 1; }).wait();
    const auto visits = visitCounts(jobs, 10'000, 16, 0);

    // Released only after both waits have returned, so they must have finished without the worker.
    release.count_down();
    // The latch is declared after jobs and dies before it, so the blocker must have left it by the
    // end of the test.
    blocker.wait();
    EXPECT_EQ(single, 1);
    for (int v : visits) ASSERT_EQ(v, 1);
}

TEST(JobSystem, NestedWaitsDoNotDeadlock) {
    for (unsigned workers : {1u, 3u}) {
        JobSystem jobs(workers);
        // 16 outer items outnumber the threads for both worker counts, so threads have to take on
        // other work while their own items wait.
        constexpr std::size_t outer = 16, inner = 500;
        std::vector<std::atomic<int>> visits(outer * inner);
        // Every outer item waits on an inner parallel-for and on a scheduled job of its own.
        jobs.parallelFor(
            outer, 1,
            [&](std::size_t o) {
                jobs.parallelFor(
                    inner, 8, [&](std::size_t i) { visits[o * inner + i].fetch_add(1); }, 0);
                // A job that waits for a job it scheduled itself, one level deeper than the loop.
                // It adds a second visit to the first slot of row o.
                jobs.schedule(
                        [&] { jobs.schedule([&] { visits[o * inner].fetch_add(1); }).wait(); })
                    .wait();
            },
            0);
        for (std::size_t i = 0; i < visits.size(); ++i) {
            // Slots 0, 500, 1000 and so on start a row and have two visits, one from the loop and
            // one from the nested job.
            ASSERT_EQ(visits[i].load(), i % inner == 0 ? 2 : 1) << "workers " << workers;
        }
    }
}

TEST(JobSystem, ScheduledJobsNeverWaitedForStillRunBeforeShutdown) {
    std::atomic<int> ran = 0;
    {
        JobSystem jobs(2);
        // The handles are dropped at once; only the destructor at the end of the block is left to
        // see the jobs through.
        for (int i = 0; i < 100; ++i) jobs.schedule([&] { ++ran; });
    }
    EXPECT_EQ(ran, 100);
}

TEST(JobSystem, DefaultWorkerCountLeavesTheMainThreadItsCore) {
    // The processors this process may use, which a container or taskset may limit.
    cpu_set_t set;
    CPU_ZERO(&set);
    ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    const unsigned usable = static_cast<unsigned>(CPU_COUNT(&set));
    // The setting is named after whatever app the engine runs in.
    const std::string name = engine::appEnvironmentName("JOB_WORKERS");
    const char* setting = std::getenv(name.c_str());
    // Copied, because changing the environment may invalidate the pointer getenv returned.
    const std::string kept = setting ? setting : "";
    unsetenv(name.c_str());
    // With 8 usable processors this expects 7 workers, with 2 or 1 it expects one.
    EXPECT_EQ(JobSystem::defaultWorkerCount(), usable > 2 ? usable - 1 : 1u);
    setenv(name.c_str(), "3", 1);
    EXPECT_EQ(JobSystem::defaultWorkerCount(), 3u);
    // Restored before the shared instance is compared, because defaultWorkerCount() follows the
    // environment at the time of the call. A variable that was unset is unset again, not left
    // empty.
    setting ? setenv(name.c_str(), kept.c_str(), 1) : unsetenv(name.c_str());
    EXPECT_EQ(JobSystem::instance().workerCount(), JobSystem::defaultWorkerCount());
    // A request for no workers is raised to one.
    EXPECT_EQ(JobSystem(0).workerCount(), 1u);
}

}  // namespace
