#pragma once
#include "toolkit/jobs/do_job.h"

// Selects the job path (false) or the direct path (true) for its lifetime.
class NoJobsScope {
  public:
    explicit NoJobsScope(bool noJobs) : saved_(Tamsel::DoJob::NoJobs) {
        Tamsel::DoJob::NoJobs = noJobs;
    }
    ~NoJobsScope() { Tamsel::DoJob::NoJobs = saved_; }
    NoJobsScope(const NoJobsScope&) = delete;
    NoJobsScope& operator=(const NoJobsScope&) = delete;

  private:
    bool saved_;
};

inline const char* pathName(bool noJobs) {
    return noJobs ? "NoJobs" : "jobs";
}
