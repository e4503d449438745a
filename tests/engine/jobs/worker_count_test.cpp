/*
 * Checks in one table how the number of job workers follows from a setting and a processor count,
 * and when the setting is reported as a problem.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/app_identity.h"
#include "engine/jobs/job_system.h"

namespace engine {
namespace {

TEST(JobWorkerCount, TheSettingWinsWhenItIsACountElseTheProcessorsDecide) {
    struct Case {
        const char* setting;
        unsigned processors;
        unsigned workers;
        bool problem;
    };
    // Without a usable setting the count is the processors less one, but at least 1: 15 gives 14,
    // and 0 gives 1. Settings from 1 to 256 are taken as they are, even above the processor count.
    // An empty one counts as unset, without a problem.
    const Case cases[] = {
        {nullptr, 15, 14, false},  // the main thread does its share
        {nullptr, 2, 1, false},   {nullptr, 1, 1, false}, {nullptr, 0, 1, false},
        {"", 8, 7, false},        {"3", 15, 3, false},    {"1", 1, 1, false},
        {"256", 4, 256, false},   {"0", 8, 7, true},      {"257", 8, 7, true},
        {"-2", 8, 7, true},       {"four", 8, 7, true},   {"3 ", 8, 7, true},
    };
    for (const Case& c : cases) {
        std::string problem;
        const std::string label = c.setting ? c.setting : "(unset)";
        EXPECT_EQ(JobSystem::workerCountFor(c.setting, c.processors, &problem), c.workers)
            << label << " on " << c.processors;
        EXPECT_EQ(!problem.empty(), c.problem) << label << ": " << problem;
        if (c.problem) {
            // The message must name the environment variable to correct.
            EXPECT_NE(problem.find(appEnvironmentName("JOB_WORKERS")), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace engine
