// The frame's per-character work spread over worker threads plays a level exactly as one
// thread does: the same input gives the same state and the same poses, frame after frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/jobs/frame_jobs.h"
#include "game/play/game_session.h"
#include "game/play/input_recording.h"
#include "game/play/level_runs.h"
#include "game/play/verification.h"

using namespace play;

namespace {

// The state hash leaves out the bones of living characters (their limbs are not in the
// physics world): hash every animated skeleton's local pose too.
void hashBytes(uint64_t& h, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= bytes[i];
        h *= 0x100000001b3ULL;
    }
}

void hashSubtree(uint64_t& h, const engine::Transform& t) {
    const engine::Vec3 p = t.localPosition();
    const engine::Quat q = t.localRotation();
    hashBytes(h, &p, sizeof p);
    hashBytes(h, &q, sizeof q);
    for (const engine::Transform* c : t.children()) hashSubtree(h, *c);
}

uint64_t PoseHash(engine::Runtime& rt) {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (engine::Animator* a : rt.findAll<engine::Animator>()) hashSubtree(h, a->transform());
    return h;
}

struct Played {
    std::vector<AttemptResult> results;
    InputRecording recording;
    std::vector<uint64_t> poses;
};

// Plays the level by its solution (or replays a recording) with the given frame workers;
// every item of pose work is spread, however few characters there are.
Played PlayWith(int level, unsigned workers, const InputRecording* replay = nullptr) {
    ScratchFiles files;
    SessionSettings settings;
    settings.settingsFile = files.settings;
    settings.analyticsFile = files.analytics;
    settings.seed = 11;
    settings.startLevel = level;
    GameSession session(settings);
    engine::FrameJobs& jobs = session.rt.system<engine::FrameJobs>();
    jobs.setWorkerCount(workers);
    jobs.setSpreadFrom(1);
    Played out;
    if (!session.start()) return out;
    RunOptions o;
    o.lastLevel = level;
    o.maxFrames = 3000;
    o.record = &out.recording;
    o.replay = replay;
    o.deliver = [&](const FrameInput& input) {
        session.frame(input);
        out.poses.push_back(PoseHash(session.rt));
        return true;
    };
    out.results = PlayLevels(session, o);
    return out;
}

}  // namespace

TEST(FrameWorkers, LevelsPlayTheSameOnOneThreadAndOnSeveral) {
    engine::ScopedLogCapture quiet;
    struct Case {
        int level;
        const char* what;
    } cases[] = {
        {5, "a body dragged by its hands"},
        {7, "a ghost leaving its kneeling body and scaring a hunter"},
        {10, "hunters chasing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Played one = PlayWith(c.level, 0);
        ASSERT_EQ(one.results.size(), 1u);
        ASSERT_TRUE(one.results[0].won) << one.results[0].failure;
        ASSERT_GT(one.poses.size(), 100u);

        // Replayed from the one-thread run's recording: a frame whose state hash differs
        // ends the replay with a failure naming it.
        const Played several = PlayWith(c.level, 4, &one.recording);
        ASSERT_EQ(several.results.size(), 1u);
        EXPECT_TRUE(several.results[0].won) << several.results[0].failure;
        EXPECT_EQ(several.recording.stateHashes, one.recording.stateHashes);
        EXPECT_EQ(several.recording.outcome, one.recording.outcome);
        ASSERT_EQ(several.poses.size(), one.poses.size());
        for (size_t f = 0; f < one.poses.size(); ++f) {
            ASSERT_EQ(several.poses[f], one.poses[f]) << "the poses differ from frame " << f;
        }
    }
}
