#include "engine/jobs/frame_jobs.h"

#include <algorithm>

namespace engine {

void FrameJobs::setWorkerCount(unsigned workers) {
    // The old pool's workers are joined here, between frames, with nothing queued.
    own_.reset();
    jobs_ = nullptr;
    if (workers == 0) return;
    own_ = std::make_unique<JobSystem>(workers);
    jobs_ = own_.get();
}

std::size_t FrameJobs::batchFor(std::size_t count) const {
    // A few batches per thread even out characters that cost more than others, while each
    // batch still holds enough work to outweigh claiming it.
    return std::max<std::size_t>(1, count / (4 * threadCount()));
}

}  // namespace engine
