// One frame of a crowd chase at 10, 50 and 200 hunters: players walk back and forth on top
// of long walls, out of the hunters' reach but within their sight, and the hunters on the
// floor either side run after them. A hunter sees only the steered player, and no more than
// some forty fit within sight of one player, so the hunters are spread over lanes of at most
// that many, each with a wall and a player of its own, and the steering passes from player to
// player (as it passes from a body to its ghost), once per look the hunters take: the players
// not steered walk on as they were steered. So at every count nearly all hunters chase, and
// they run in groups of the same size instead of piling into one heap. Reports the frame time,
// the hunters moving, those the crowd samples avoidance for, and the share of the frame spent in
// physics, the character motor, navigation, animation (with the ragdoll puppets), the game's own
// code (component hooks and wait routines) and drawing. HunterChase runs on one core;
// HunterChaseWorkers puts the same 200 hunters on one core and on several, side by side, with the
// time per frame of the pose work the workers share.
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
#include "engine/nav/nav_world.h"
#include "game/character/player_body.h"
#include "game/character/states/player_state_alive.h"
#include "game/movement/easy_character_controller.h"
#include "game/movement/easy_character_move.h"
#include "game/play/game_session.h"

namespace {

using engine::Slot;

// The wall is higher than a hunter's reach (the attack distance is 0.8 m between feet), so
// nobody is caught and the chase lasts; its sides are within sight of a hunter beside it.
constexpr float kWallHeight = 1.2f;
constexpr float kWallWidth = 2;
constexpr float kRowSpacing = 0.8f;
constexpr float kRows[] = {-2.4f, -1.6f, 1.6f, 2.4f};  // z of a lane's rows, from its wall
constexpr int kPerLane = 40;
// Lanes far enough apart that no hunter sees another lane's player.
constexpr float kLaneSpacing = 9;
// Slower than a hunter, so that hunters who see the player keep up with it.
constexpr float kStick = 0.6f;
constexpr float kWarmUpSeconds = 5;
// How far a player walks in the warm-up and the longest run, with room to spare.
constexpr float kWalk = 40;

struct Chase {
    bench::CrowdLayout layout;
    std::vector<float> laneZ;
    float turnAt = 0;  // |x| where a player turns back
};

Chase ChaseOf(int hunters) {
    Chase c;
    const int lanes = (hunters + kPerLane - 1) / kPerLane;
    const int perLane = (hunters + lanes - 1) / lanes;
    const int perRow = (perLane + 3) / 4;
    const float rowLength = static_cast<float>(perRow) * kRowSpacing;
    // Long enough that the players never turn: they walk one way from one end, and the
    // hunters, standing in rows ahead of them, join the chase as they come by.
    const float wallLength = rowLength + kWalk;
    const float start = -wallLength / 2 + 2;
    c.turnAt = wallLength;
    c.layout.floorWidth = wallLength + 12;
    c.layout.floorDepth = 16 + kLaneSpacing * static_cast<float>(lanes - 1);
    c.layout.players.clear();
    for (int lane = 0; lane < lanes; ++lane) {
        const float z = kLaneSpacing * (static_cast<float>(lane) - 0.5f * (lanes - 1));
        c.laneZ.push_back(z);
        c.layout.blocks.push_back({{0, kWallHeight / 2, z}, {wallLength, kWallHeight, kWallWidth}});
        c.layout.players.push_back({start, kWallHeight + 0.05f, z});
    }
    for (int i = 0; i < hunters; ++i) {
        const int lane = i % lanes, inLane = i / lanes;
        const int row = inLane % 4, slot = inLane / 4;
        const float x = start + 1 + static_cast<float>(slot) * kRowSpacing;
        c.layout.hunters.push_back({x, 0.05f, c.laneZ[static_cast<size_t>(lane)] + kRows[row]});
    }
    return c;
}

// Steers each player along the top of its wall, turning at its ends and keeping to its
// middle, and hands the steering on to the next player once per look of the hunters.
class Walkers {
  public:
    Walkers(engine::OnScreenJoystick& stick, std::vector<PlayerBody*> players,
            std::vector<float> laneZ, float turnAt)
        : stick_(stick),
          players_(std::move(players)),
          laneZ_(std::move(laneZ)),
          direction_(players_.size(), 1.0f),
          turnAt_(turnAt) {}

    void frame(float dt) {
        if (players_.size() > 1) {
            clock_ += dt;
            if (clock_ >= PlayerStateAlive::kHuntPeriod) {
                clock_ -= PlayerStateAlive::kHuntPeriod;
                steered_ = (steered_ + 1) % players_.size();
                EasyCharacterController::Instance()->Character(
                    players_[steered_]->moveController.get());
            }
        }
        const engine::Vec3 at = players_[steered_]->transform().position();
        float& direction = direction_[steered_];
        if (at.x > turnAt_) direction = -1;
        if (at.x < -turnAt_) direction = 1;
        // Straight on for the last step before the steering passes on: the player walks on
        // as it was steered.
        const bool handingOn = players_.size() > 1 && clock_ + dt >= PlayerStateAlive::kHuntPeriod;
        const float drift = handingOn ? 0 : std::clamp(laneZ_[steered_] - at.z, -0.3f, 0.3f);
        stick_.setRawInput({direction * kStick, drift});
    }
    // Every player still free and on its wall.
    bool allOnTheirWalls() const {
        for (size_t i = 0; i < players_.size(); ++i) {
            const engine::Vec3 at = players_[i]->transform().position();
            if (players_[i]->CurrentState() != PlayerType::Alive || at.y < kWallHeight - 0.1f ||
                std::abs(at.z - laneZ_[i]) > kWallWidth / 2)
                return false;
        }
        return true;
    }

  private:
    engine::OnScreenJoystick& stick_;
    std::vector<PlayerBody*> players_;
    std::vector<float> laneZ_;
    std::vector<float> direction_;
    float turnAt_;
    size_t steered_ = 0;
    float clock_ = 0;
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
    engine::OnScreenJoystick& stick = bench::LoadCrowd(rt, chase.layout);
    std::vector<PlayerBody*> players;
    for (PlayerBody* b : rt.findAll<PlayerBody>()) {
        if (!b->NPC) players.push_back(b);
    }
    // Lanes by z, as the layout lists them.
    std::sort(players.begin(), players.end(), [](PlayerBody* a, PlayerBody* b) {
        return a->transform().position().z < b->transform().position().z;
    });
    std::vector<engine::NavAgent*> agents = rt.findAll<engine::NavAgent>();
    if (players.size() != chase.laneZ.size() || static_cast<int>(agents.size()) != count) {
        state.SkipWithError("the chase scene did not build");
        return;
    }
    EasyCharacterController::Instance()->Character(players.front()->moveController.get());
    Walkers walkers(stick, players, chase.laneZ, chase.turnAt);
    // The hunters in the middle see the players set off and join the chase; more join as
    // they walk by.
    for (int i = 0; i < static_cast<int>(kWarmUpSeconds / play::kFrameTime); ++i) {
        walkers.frame(play::kFrameTime);
        rt.frame(play::kFrameTime);
    }

    rt.profile().setEnabled(true);
    rt.profile().reset();
    long moving = 0, avoiding = 0;
    for (auto _ : state) {
        walkers.frame(play::kFrameTime);
        rt.frame(play::kFrameTime);
        for (const engine::NavAgent* a : agents) moving += glm::length(a->velocity()) > 0.3f;
        avoiding += rt.system<engine::NavWorld>().avoidingAgents();
    }
    rt.profile().setEnabled(false);

    if (!walkers.allOnTheirWalls()) {
        state.SkipWithError("a player was caught or fell off its wall");
        return;
    }
    const engine::FrameProfile& p = rt.profile();
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["moving_hunters"] = static_cast<double>(moving) / iterations;
    // Those with someone or a wall near enough to be met, for whom the crowd samples avoidance.
    state.counters["avoiding_hunters"] = static_cast<double>(avoiding) / iterations;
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
// A fixed frame count, the same at every count so that each chase is measured at the same
// stage: the scene and its warm-up cost more than the frames measured, and the library would
// build it again for each estimate of the count.
BENCHMARK(HunterChase)->Arg(10)->Arg(50)->Arg(200)->Iterations(150)->Unit(benchmark::kMillisecond);
// One core against several, side by side.
BENCHMARK(HunterChaseWorkers)
    ->ArgNames({"hunters", "workers"})
    ->ArgsProduct({{200}, {0, 1, 3, 7}})
    ->Iterations(150)
    ->Unit(benchmark::kMillisecond);

}  // namespace
