#pragma once
#include <memory>

#include "engine/core/runtime.h"
#include "engine/jobs/job_system.h"

namespace engine {

// The workers a runtime's frame spreads its per-character work over: the process-wide pool
// unless a count is set. With no workers the frame does all of it on its own thread, as a
// one-core machine would; whatever the count, the frame's results are the same.
class FrameJobs : public System {
  public:
    explicit FrameJobs(Runtime&) {}

    JobSystem* jobs() { return jobs_; }
    // 0: everything on the frame's thread; otherwise a pool of that many workers of its own.
    void setWorkerCount(unsigned workers);
    // The fewest items a parallel-for spreads over the workers; fewer run on the frame's thread.
    void setSpreadFrom(std::size_t items) { spreadFrom_ = items; }
    // Threads that do a frame's share of work: the workers and the frame's own.
    unsigned threadCount() const { return jobs_ ? jobs_->workerCount() + 1 : 1; }

    // Whether a parallel-for of this many items is spread over workers, or runs in order on
    // the frame's thread.
    bool spreads(std::size_t count) const { return jobs_ && count >= spreadFrom_; }

    // Calls body(i) for every i in [0, count), spread over the workers when there are enough
    // items to be worth waking them; see TransformUse for what the bodies may touch.
    template <class F>
    void parallelFor(std::size_t count, F&& body, TransformUse use) {
        if (!spreads(count)) {
            for (std::size_t i = 0; i < count; ++i) body(i);
            return;
        }
        jobs_->parallelFor(count, batchFor(count), std::forward<F>(body), 0, use);
    }

  private:
    std::size_t batchFor(std::size_t count) const;

    // Waking the workers costs tens of microseconds, about what thirty characters' poses take;
    // and a shared machine's workers may start late.
    std::size_t spreadFrom_ = 32;

    JobSystem* jobs_ = &JobSystem::instance();
    std::unique_ptr<JobSystem> own_;
};

}  // namespace engine
