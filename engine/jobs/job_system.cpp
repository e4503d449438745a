#include "engine/jobs/job_system.h"

#include <sched.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/core/app_identity.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {

namespace detail {

SingleJob::SingleJob() {
    Transform::beginConcurrentReads();
}

SingleJob::~SingleJob() {
    if (!done()) Transform::endConcurrentReads();  // dropped without ever running
}

bool SingleJob::claim() noexcept {
    int expected = Pending;
    return state_.compare_exchange_strong(expected, Running, std::memory_order_acq_rel);
}

void SingleJob::execute() noexcept {
    // The queue entry is a no-op when the waiting caller already ran the job itself.
    if (!claim()) return;
    body();
    Transform::endConcurrentReads();
    state_.store(Done, std::memory_order_release);
    state_.notify_all();
}

void SingleJob::wait() noexcept {
    execute();
    for (int seen = state_.load(std::memory_order_acquire); seen != Done;
         seen = state_.load(std::memory_order_acquire)) {
        state_.wait(seen, std::memory_order_acquire);
    }
}

namespace {

// Shared by every thread that works on one parallel-for. Threads claim batches from `next`
// until the range is used up, so however many helpers actually start, each index runs once.
class ParallelForJob final : public JobTask {
  public:
    ParallelForJob(std::size_t count, std::size_t batch, RangeBody body)
        : count_(count), batch_(batch), body_(body), unfinished_((count + batch - 1) / batch) {}

    void execute() noexcept override { runBatches(); }

    void runBatches() noexcept {
        for (;;) {
            const std::size_t begin = next_.fetch_add(batch_, std::memory_order_relaxed);
            // A helper that starts late finds nothing left and never touches the body, which
            // may be gone by then.
            if (begin >= count_) return;
            body_(begin, std::min(begin + batch_, count_));
            if (unfinished_.fetch_sub(1, std::memory_order_acq_rel) == 1) unfinished_.notify_all();
        }
    }

    // Only batches already claimed by other threads remain; they are running, so this ends.
    void waitUntilFinished() noexcept {
        for (std::size_t left = unfinished_.load(std::memory_order_acquire); left != 0;
             left = unfinished_.load(std::memory_order_acquire)) {
            unfinished_.wait(left, std::memory_order_acquire);
        }
    }

    std::size_t batchCount() const { return (count_ + batch_ - 1) / batch_; }

  private:
    const std::size_t count_;
    const std::size_t batch_;
    const RangeBody body_;
    std::atomic<std::size_t> next_{0};
    std::atomic<std::size_t> unfinished_;
};

}  // namespace

}  // namespace detail

void JobHandle::wait() const noexcept {
    if (job_) job_->wait();
}

unsigned JobSystem::workerCountFor(const char* setting, unsigned processors, std::string* problem) {
    if (setting && *setting) {
        unsigned n = 0;
        const char* end = setting + std::strlen(setting);
        auto [p, ec] = std::from_chars(setting, end, n);
        if (ec == std::errc() && p == end && n >= 1 && n <= kMaxWorkers) return n;
        if (problem) {
            *problem = appEnvironmentName("JOB_WORKERS") + "=\"" + setting +
                       "\" is not a worker count from 1 to " + std::to_string(kMaxWorkers);
        }
    }
    return processors > 2 ? processors - 1 : 1;
}

unsigned JobSystem::defaultWorkerCount() {
    // The CPU set, not the machine: a container or taskset may allow far fewer processors,
    // and more workers than those only take turns.
    unsigned processors = std::thread::hardware_concurrency();
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) processors = CPU_COUNT(&set);
#endif
    std::string problem;
    const unsigned n = workerCountFor(appEnvironment("JOB_WORKERS"), processors, &problem);
    if (!problem.empty()) Log::warning(problem + "; using " + std::to_string(n) + " workers");
    return n;
}

JobSystem& JobSystem::instance() {
    // A function-local static: created on first use, its workers joined at exit.
    static JobSystem system;
    return system;
}

JobSystem::JobSystem(unsigned workerCount) : workerCount_(std::max(workerCount, 1u)) {}

JobSystem::~JobSystem() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& worker : workers_) worker.join();
}

void JobSystem::runParallel(std::size_t count, std::size_t batch, detail::RangeBody body,
                            TransformUse use) {
    // Bodies on several threads may read the same transforms.
    const bool shared = use == TransformUse::SharedReads;
    if (shared) Transform::beginConcurrentReads();
    auto job = std::make_shared<detail::ParallelForJob>(count, batch, body);
    // The caller takes batches too, so one helper fewer than batches is enough.
    const std::size_t helpers = std::min<std::size_t>(workerCount_, job->batchCount() - 1);
    enqueue(job, static_cast<unsigned>(helpers));
    job->runBatches();
    job->waitUntilFinished();
    if (shared) Transform::endConcurrentReads();
}

void JobSystem::enqueue(const std::shared_ptr<JobTask>& task, unsigned copies) {
    if (copies == 0) return;
    std::call_once(started_, [this] { startWorkers(); });
    // Without workers the callers run their jobs themselves when they wait.
    if (workers_.empty()) return;
    {
        std::lock_guard lock(mutex_);
        for (unsigned i = 0; i < copies; ++i) queue_.push_back(task);
        queued_.fetch_add(copies, std::memory_order_release);
    }
    // A worker goes to sleep only under the lock after seeing the queue empty, so one that
    // is not counted here yet will find the new entries itself.
    const unsigned sleeping = sleeping_.load(std::memory_order_acquire);
    if (sleeping == 0) return;
    if (copies >= sleeping) {
        wake_.notify_all();
    } else {
        for (unsigned i = 0; i < copies; ++i) wake_.notify_one();
    }
}

void JobSystem::startWorkers() {
    workers_.reserve(workerCount_);
    try {
        for (unsigned i = 0; i < workerCount_; ++i) workers_.emplace_back([this] { workerLoop(); });
    } catch (const std::system_error&) {
        // No more threads to be had (a browser page without shared memory has none at all):
        // the workers that did start, or else the callers, do the work.
    }
}

std::shared_ptr<JobTask> JobSystem::takeTask() {
    if (queued_.load(std::memory_order_acquire) == 0) return nullptr;
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return nullptr;
    auto task = std::move(queue_.front());
    queue_.pop_front();
    queued_.fetch_sub(1, std::memory_order_relaxed);
    return task;
}

std::shared_ptr<JobTask> JobSystem::spinForTask() {
    // Jobs come in bursts (several parallel-fors per frame) and waking a sleeping thread
    // costs tens of microseconds, so a worker that just finished keeps looking for a while.
    constexpr auto spinFor = std::chrono::microseconds(50);
    const auto until = std::chrono::steady_clock::now() + spinFor;
    do {
        for (int i = 0; i < 64; ++i) {
            if (queued_.load(std::memory_order_relaxed) != 0) {
                if (auto task = takeTask()) return task;
            }
            std::this_thread::yield();
        }
    } while (std::chrono::steady_clock::now() < until);
    return nullptr;
}

void JobSystem::workerLoop() {
    for (;;) {
        auto task = spinForTask();
        if (!task) {
            std::unique_lock lock(mutex_);
            sleeping_.fetch_add(1, std::memory_order_acq_rel);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            sleeping_.fetch_sub(1, std::memory_order_acq_rel);
            // Drain what was queued before stopping so that no scheduled job is dropped.
            if (queue_.empty()) return;
            task = std::move(queue_.front());
            queue_.pop_front();
            queued_.fetch_sub(1, std::memory_order_relaxed);
        }
        task->execute();
    }
}

}  // namespace engine
