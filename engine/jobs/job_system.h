#pragma once
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// Work handed to the pool. Jobs must not throw: running one is noexcept, so a job that
// throws ends the program instead of unwinding past threads that still use its data.
class JobTask {
  public:
    virtual ~JobTask() = default;
    virtual void execute() noexcept = 0;
};

namespace detail {

// A single job: whoever claims it first (a worker or the waiting caller) runs it.
class SingleJob : public JobTask {
  public:
    // Until it has run, the job may read transforms on another thread (see Transform).
    SingleJob();
    ~SingleJob() override;
    void execute() noexcept final;
    void wait() noexcept;
    bool done() const noexcept { return state_.load(std::memory_order_acquire) == Done; }

  private:
    enum State : int { Pending, Running, Done };
    bool claim() noexcept;
    virtual void body() noexcept = 0;

    std::atomic<int> state_{Pending};
};

template <class F>
class CallableJob final : public SingleJob {
  public:
    explicit CallableJob(F fn) : fn_(std::move(fn)) {}

  private:
    void body() noexcept override { fn_(); }
    F fn_;
};

// Non-owning view of the caller's range body; the caller outlives every use because
// parallel-for waits before returning.
struct RangeBody {
    void* object;
    void (*call)(void* object, std::size_t begin, std::size_t end);
    void operator()(std::size_t begin, std::size_t end) const { call(object, begin, end); }
};

}  // namespace detail

// What the bodies of a parallel-for do with transforms.
enum class TransformUse : uint8_t {
    // Any body may read any transform: while they run, world values are worked out afresh on
    // every call and not kept.
    SharedReads,
    // Each index reads and writes only the transforms below roots that no other index touches,
    // and above those reads only world values already kept (the caller brings them up to date
    // first): world values are kept as usual, each by the one thread that touches it.
    OwnSubtrees,
};

// Waits for a scheduled job. A default handle is already complete.
class JobHandle {
  public:
    JobHandle() = default;
    explicit JobHandle(std::shared_ptr<detail::SingleJob> job) : job_(std::move(job)) {}

    // Runs the job on this thread when no worker has taken it yet, so waiting never
    // depends on a free worker; otherwise blocks until the worker finishes it.
    void wait() const noexcept;
    bool done() const noexcept { return !job_ || job_->done(); }

  private:
    std::shared_ptr<detail::SingleJob> job_;
};

// A pool of worker threads. One process-wide instance serves the engine; separate instances
// exist for tests that need a fixed worker count.
//
// Jobs must not throw (see JobTask). Waiting is always safe from inside a job: a waiter runs
// the work it waits for itself when nobody has started it, so nested waits cannot deadlock
// even with every worker busy.
class JobSystem {
  public:
    // Below this many indices a parallel-for runs on the calling thread: waking workers costs
    // tens of microseconds, more than a few thousand small items take.
    static constexpr std::size_t defaultInlineBelow = 2048;
    static constexpr unsigned kMaxWorkers = 256;

    // $PREFIX_JOB_WORKERS (the app's prefix) when it holds a count from 1 to 256; otherwise the
    // processors this process may run on minus one (the main thread does its share), at least one.
    static unsigned defaultWorkerCount();
    // The same from given inputs: the variable's text (null when unset) and the processors
    // usable. A bad setting is described in `problem` and the processor count decides.
    static unsigned workerCountFor(const char* setting, unsigned processors, std::string* problem);
    static JobSystem& instance();

    explicit JobSystem(unsigned workerCount = defaultWorkerCount());
    ~JobSystem();
    JobSystem(const JobSystem&) = delete;
    JobSystem& operator=(const JobSystem&) = delete;

    unsigned workerCount() const { return workerCount_; }

    // Queues fn for a worker. The handle's wait() runs it inline if no worker got to it.
    template <class F>
    JobHandle schedule(F&& fn) {
        auto job = std::make_shared<detail::CallableJob<std::decay_t<F>>>(std::forward<F>(fn));
        enqueue(job, 1);
        return JobHandle(std::move(job));
    }

    // For a single job the caller waits for at once: a worker would only add wake-up latency.
    template <class F>
    void runNow(F&& fn) {
        std::forward<F>(fn)();
    }

    // Calls body(begin, end) for consecutive ranges of at most `batch` indices covering
    // [0, count) exactly once, spread over the workers and the calling thread, and returns
    // when all are done. A batch of 0 counts as 1. Runs inline when one batch covers
    // everything or count < inlineBelow (pass 0 to spread heavy items regardless).
    template <class F>
    void parallelForBatches(std::size_t count, std::size_t batch, F&& body,
                            std::size_t inlineBelow = defaultInlineBelow,
                            TransformUse use = TransformUse::SharedReads) {
        batch = std::max<std::size_t>(batch, 1);
        if (count <= batch || count < inlineBelow) {
            for (std::size_t begin = 0; begin < count; begin += batch) {
                body(begin, std::min(begin + batch, count));
            }
            return;
        }
        using Body = std::remove_reference_t<F>;
        detail::RangeBody view{const_cast<void*>(static_cast<const void*>(std::addressof(body))),
                               [](void* object, std::size_t begin, std::size_t end) {
                                   (*static_cast<Body*>(object))(begin, end);
                               }};
        runParallel(count, batch, view, use);
    }

    // Calls body(i) once for every i in [0, count); batching as parallelForBatches.
    template <class F>
    void parallelFor(std::size_t count, std::size_t batch, F&& body,
                     std::size_t inlineBelow = defaultInlineBelow,
                     TransformUse use = TransformUse::SharedReads) {
        parallelForBatches(
            count, batch,
            [&body](std::size_t begin, std::size_t end) {
                for (std::size_t i = begin; i < end; ++i) body(i);
            },
            inlineBelow, use);
    }

  private:
    void runParallel(std::size_t count, std::size_t batch, detail::RangeBody body,
                     TransformUse use);
    // Queues `copies` entries of one task (a parallel-for is run by several workers at once)
    // and wakes as many workers.
    void enqueue(const std::shared_ptr<JobTask>& task, unsigned copies);
    void startWorkers();
    void workerLoop();
    std::shared_ptr<JobTask> takeTask();
    std::shared_ptr<JobTask> spinForTask();

    const unsigned workerCount_;
    std::once_flag started_;
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<JobTask>> queue_;
    // Read without the lock so that spinning workers and enqueue skip it when they can.
    std::atomic<std::size_t> queued_{0};
    std::atomic<unsigned> sleeping_{0};
    bool stopping_ = false;
};

}  // namespace engine
