// One frame of a crowd chase at 10, 50 and 200 hunters: the player walks back and forth on
// top of a long wall, out of the hunters' reach but within their sight, and the hunters on
// the floor either side run after it. Reports the frame time and the share of it spent in
// physics, the character motor, navigation, animation (with the ragdoll puppets), the
// game's own code (component hooks and wait routines) and drawing. HunterChase runs on one
// core; HunterChaseWorkers puts the same 200 hunters on one core and on several, side by
// side, with the time per frame of the pose work the workers share.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "crowd_scene.h"
#include "engine/core/frame_profile.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/on_screen_joystick.h"
#include "engine/jobs/frame_jobs.h"
#include "engine/nav/nav_agent.h"
#include "game/character/player_body.h"
#include "game/movement/easy_character_controller.h"
#include "game/play/game_session.h"

namespace {

using engine::Slot;

// The wall is higher than a hunter's reach (the attack distance is 0.8 m between feet), so
// nobody is caught and the chase lasts; its sides are within sight of a hunter beside it.
constexpr float kWallHeight = 1.2f;
constexpr float kWallWidth = 2;
constexpr float kRowSpacing = 0.8f;
constexpr float kRows[] = {-2.4f, -1.6f, 1.6f, 2.4f};  // z of the hunters' rows
// Slower than a hunter, so that hunters who see the player keep up with it.
constexpr float kStick = 0.6f;
constexpr float kWarmUpSeconds = 5;

struct Chase {
    bench::CrowdLayout layout;
    float turnAt = 0;  // |x| where the player turns back
};

Chase ChaseOf(int hunters) {
    Chase c;
    const int perRow = (hunters + 3) / 4;
    const float rowLength = static_cast<float>(perRow) * kRowSpacing;
    const float wallLength = std::max(rowLength, 8.0f) + 4;
    c.turnAt = wallLength / 2 - 1.5f;
    c.layout.floorWidth = wallLength + 12;
    c.layout.floorDepth = 16;
    c.layout.blocks.push_back({{0, kWallHeight / 2, 0}, {wallLength, kWallHeight, kWallWidth}});
    for (int i = 0; i < hunters; ++i) {
        const int row = i % 4, slot = i / 4;
        const float x = (static_cast<float>(slot) + 0.5f) * kRowSpacing - rowLength / 2;
        c.layout.hunters.push_back({x, 0.05f, kRows[row]});
    }
    c.layout.player = {0, kWallHeight + 0.05f, 0};
    return c;
}

// Steers the player along the top of the wall, turning at its ends and keeping to its
// middle.
class Walker {
  public:
    Walker(engine::OnScreenJoystick& stick, float turnAt) : stick_(stick), turnAt_(turnAt) {}
    void steer(const engine::Vec3& at) {
        if (at.x > turnAt_) direction_ = -1;
        if (at.x < -turnAt_) direction_ = 1;
        const float drift = std::clamp(-at.z, -0.3f, 0.3f);
        stick_.setRawInput({direction_ * kStick, drift});
    }

  private:
    engine::OnScreenJoystick& stick_;
    float turnAt_;
    float direction_ = 1;
};

double Share(const engine::FrameProfile& p, std::initializer_list<Slot> slots) {
    double s = 0;
    for (Slot x : slots) s += p.seconds(x);
    return p.totalSeconds() > 0 ? s / p.totalSeconds() : 0;
}

// `workers`: the frame's workers (0: all on the frame's thread).
void RunChase(benchmark::State& state, int workers) {
    engine::ScopedLogCapture quiet;
    engine::Random::seed(3);
    engine::Runtime rt;
    rt.system<engine::FrameJobs>().setWorkerCount(static_cast<unsigned>(workers));
    const int count = static_cast<int>(state.range(0));
    const Chase chase = ChaseOf(count);
    Walker walker(bench::LoadCrowd(rt, chase.layout), chase.turnAt);
    PlayerBody* player = EasyCharacterController::Instance()->playerBody.get();
    std::vector<engine::NavAgent*> agents = rt.findAll<engine::NavAgent>();
    if (!player || static_cast<int>(agents.size()) != count) {
        state.SkipWithError("the chase scene did not build");
        return;
    }
    // The hunters in the middle see the player set off and join the chase; more join as it
    // walks by.
    for (int i = 0; i < static_cast<int>(kWarmUpSeconds / play::kFrameTime); ++i) {
        walker.steer(player->transform().position());
        rt.frame(play::kFrameTime);
    }

    rt.profile().setEnabled(true);
    rt.profile().reset();
    long moving = 0;
    for (auto _ : state) {
        walker.steer(player->transform().position());
        rt.frame(play::kFrameTime);
        for (const engine::NavAgent* a : agents) moving += glm::length(a->velocity()) > 0.3f;
    }
    rt.profile().setEnabled(false);

    if (EasyCharacterController::Instance()->playerBody.get() != player ||
        player->transform().position().y < kWallHeight - 0.1f) {
        state.SkipWithError("the player was caught or fell off the wall");
        return;
    }
    const engine::FrameProfile& p = rt.profile();
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["moving_hunters"] = static_cast<double>(moving) / iterations;
    state.counters["threads"] = rt.system<engine::FrameJobs>().threadCount();
    state.counters["physics"] =
        Share(p, {Slot::StepInput, Slot::WorldStep, Slot::ContactEvents, Slot::StepRoutines});
    state.counters["motor"] = Share(p, {Slot::Motors});
    state.counters["navigation"] = Share(p, {Slot::Crowd});
    state.counters["animation"] =
        Share(p, {Slot::PuppetsBeforeStep, Slot::PuppetsAfterStep, Slot::PoseFix,
                  Slot::PoseAnimators, Slot::PoseInteractions, Slot::PoseFullBodyIk,
                  Slot::PoseLookAtIk, Slot::PosePuppets, Slot::Particles});
    // The pose work the frame's workers share, in microseconds per frame.
    double poseSeconds = 0;
    for (Slot x : {Slot::PoseFix, Slot::PoseAnimators, Slot::PoseFullBodyIk, Slot::PosePuppets})
        poseSeconds += p.seconds(x);
    state.counters["pose_us"] = poseSeconds / iterations * 1e6;
    state.counters["game_code"] =
        Share(p, {Slot::StepHooks, Slot::FrameHooks, Slot::AfterUpdateHooks, Slot::Routines});
    // Drawing, even headless, is large enough to show on its own.
    state.counters["draw"] = Share(p, {Slot::Cameras, Slot::CanvasLayout, Slot::Draw});
    state.counters["other"] =
        Share(p, {Slot::InputFrame, Slot::DrawnQueueReset, Slot::CanvasLayoutForInput, Slot::Tweens,
                  Slot::EndOfFrame, Slot::Destruction, Slot::SceneLoads}) +
        (p.totalSeconds() > 0 ? p.otherSeconds() / p.totalSeconds() : 0);
}
// The goals for a crowd are for one core.
void HunterChase(benchmark::State& state) {
    RunChase(state, 0);
}
void HunterChaseWorkers(benchmark::State& state) {
    RunChase(state, static_cast<int>(state.range(1)));
}
// Fixed frame counts: the scene and its warm-up cost more than the frames measured, and
// the library would build it again for each estimate of the count.
BENCHMARK(HunterChase)->Arg(10)->Iterations(500)->Unit(benchmark::kMillisecond);
BENCHMARK(HunterChase)->Arg(50)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(HunterChase)->Arg(200)->Iterations(100)->Unit(benchmark::kMillisecond);
// One core against several, side by side.
BENCHMARK(HunterChaseWorkers)
    ->ArgNames({"hunters", "workers"})
    ->ArgsProduct({{200}, {0, 1, 3, 7}})
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

}  // namespace
