/*
 * Times the baking of a navigation mesh, the engine's crowd step and a bare DetourCrowd step, all
 * on one box level. Both crowd runs bake with the same agent radius, seed the random generator
 * alike and take 30 untimed steps first. Every 30th timed step the clock pauses while agents that
 * have finished get new goals, so the crowd keeps moving.
 */
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_baker.h"
#include "engine/nav/nav_world.h"

using namespace engine;

namespace {

// A 20 x 20 floor with 30 boxes scattered on a grid (deterministic, no two overlapping).
NavGeometry boxLevel() {
    NavGeometry g;
    // Centre and half extents: the floor spans 0 to 20 in x and z, with its top at y = 0.
    g.addBox(Vec3(10, -0.1f, 10), Vec3(10, 0.1f, 10));
    for (int i = 0; i < 30; ++i) {
        // Six columns by five rows: i = 29 lands at x = 18, z = 17.7. The largest half extents,
        // 0.6 by 0.7, reach under 0.93 from the centre at any turn, so a spacing of 3.2 keeps
        // boxes apart.
        const float x = 2.0f + static_cast<float>(i % 6) * 3.2f;
        const float z = 2.5f + static_cast<float>(i / 6) * 3.8f;
        g.addBox(Vec3(x, 0.5f, z), Vec3(0.4f + 0.1f * (i % 3), 0.5f, 0.4f + 0.1f * (i % 4)),
                 angleAxis(static_cast<float>(i * 17), kUp));
    }
    return g;
}

void BM_BakeBoxLevel(benchmark::State& state) {
    const NavGeometry level = boxLevel();
    NavBakeSettings settings;
    std::string error;
    for (auto _ : state) {
        auto mesh = bakeNavMesh(level, settings, error);
        benchmark::DoNotOptimize(mesh);
    }
}
BENCHMARK(BM_BakeBoxLevel)->Unit(benchmark::kMillisecond);

// 200 agents criss-crossing the level; one iteration is one crowd step of a 60 Hz frame.
void BM_CrowdStep200(benchmark::State& state) {
    Runtime rt;
    NavWorld& nav = rt.system<NavWorld>();
    NavBakeSettings settings;
    settings.agentRadius = 0.25f;
    nav.bake(boxLevel(), settings);
    Random::seed(7);
    std::vector<NavAgent*> agents;
    auto anywhere = [&] {
        // Draws again until a point lies near the mesh, so it needs a baked mesh to finish.
        for (;;) {
            const Vec3 p(Random::range(0.5f, 19.5f), 0, Random::range(0.5f, 19.5f));
            if (auto hit = nav.samplePosition(p, 0.5f, kNavAllAreas)) return hit->position;
        }
    };
    for (int i = 0; i < 200; ++i) {
        SceneObject* o = rt.createObject("Agent" + std::to_string(i));
        o->transform().setPosition(anywhere());
        auto* a = o->addComponent<NavAgent>();
        a->radius = 0.2f;
        a->setDestination(anywhere());
        agents.push_back(a);
    }
    rt.runFrames(30, 1.0f / 60);  // paths planned, everyone under way
    int frame = 0;
    for (auto _ : state) {
        // Updates only the navigation world, leaving the rest of the frame out of the figure.
        nav.update(1.0f / 60);
        // Keep them walking: a new goal for whoever arrived.
        if (++frame % 30 == 0) {
            state.PauseTiming();
            for (NavAgent* a : agents) {
                if (!a->hasPath()) a->setDestination(anywhere());
            }
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_CrowdStep200)->Unit(benchmark::kMillisecond);

// The reference for the game's crowds: DetourCrowd alone (no engine, no characters) moving
// agents of a hunter's size and speed over the same level, with the avoidance settings the
// engine's crowd had when the crowd's goals were set against it (it now samples one
// refinement less); one iteration is one step of a 50 Hz frame.
void BM_DetourCrowdAlone(benchmark::State& state) {
    Runtime rt;
    NavWorld& nav = rt.system<NavWorld>();
    NavBakeSettings settings;
    settings.agentRadius = 0.25f;
    nav.bake(boxLevel(), settings);
    dtNavMesh* mesh = nav.mesh()->detour();
    const int count = static_cast<int>(state.range(0));
    dtCrowd* crowd = dtAllocCrowd();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    // The null test comes first so that neither init call receives a missing mesh.
    if (!mesh || !crowd->init(count, 1.0f, mesh) || dtStatusFailed(query->init(mesh, 2048))) {
        state.SkipWithError("no navigation mesh");
        return;
    }
    // Slot 0 is the one the agents use, since the zeroed params below leave obstacleAvoidanceType
    // at 0.
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    avoidance.horizTime = 1.0f;
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 7;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 3;
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    dtQueryFilter filter;
    const float extents[3] = {0.5f, 1, 0.5f};
    Random::seed(7);
    auto anywhere = [&](float* point, dtPolyRef& ref) {
        for (;;) {
            const float p[3] = {Random::range(0.5f, 19.5f), 0, Random::range(0.5f, 19.5f)};
            // The query can succeed without finding a polygon, leaving ref at 0, so both are
            // checked.
            if (dtStatusSucceed(query->findNearestPoly(p, extents, &filter, &ref, point)) && ref)
                return;
        }
    };
    dtCrowdAgentParams params{};
    params.radius = 0.2f;
    params.height = 1.8f;
    params.maxAcceleration = 8;
    params.maxSpeed = 2.2f;
    // With a radius of 0.2 this is 2.4, and the path optimisation range below is 6.
    params.collisionQueryRange = params.radius * 12;
    params.pathOptimizationRange = params.radius * 30;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                         DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    auto newGoal = [&](int agent) {
        float goal[3];
        dtPolyRef ref = 0;
        anywhere(goal, ref);
        crowd->requestMoveTarget(agent, ref, goal);
    };
    for (int i = 0; i < count; ++i) {
        float at[3];
        dtPolyRef ref = 0;
        anywhere(at, ref);
        // The crowd was sized for count agents, so indices run from 0 to count - 1, as the goal
        // loop below expects.
        newGoal(crowd->addAgent(at, &params));
    }
    for (int i = 0; i < 30; ++i) crowd->update(0.02f, nullptr);
    int frame = 0;
    for (auto _ : state) {
        crowd->update(0.02f, nullptr);
        if (++frame % 30 == 0) {
            state.PauseTiming();
            for (int i = 0; i < count; ++i) {
                const dtCrowdAgent* a = crowd->getAgent(i);
                // The distance is squared and ignores height: 0.25 means within 0.5 of the goal.
                // An agent 0.3 off in both x and z gives 0.18 and gets a new one.
                if (dtVdist2DSqr(a->npos, a->targetPos) < 0.25f) newGoal(i);
            }
            state.ResumeTiming();
        }
    }
    // Detour's objects are freed by hand, while the runtime whose mesh they use is still alive.
    dtFreeNavMeshQuery(query);
    dtFreeCrowd(crowd);
}
BENCHMARK(BM_DetourCrowdAlone)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
