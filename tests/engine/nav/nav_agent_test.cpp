/*
 * Runs navigation agents through whole walks on baked meshes and checks what they do when the mesh
 * is absent, replaced or cleared. A test bakes a floor, spawns an agent, gives it a destination
 * and advances the runtime in 0.02 s frames until the agent has lost its path and stands. The
 * agents are bound to the navigation system's current mesh, so a bake or a clear changes their
 * state at once, while changes to a transform are picked up in the next frame. Most position
 * checks allow a small tolerance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "tests/engine/nav/nav_test_scenes.h"

using namespace engine;
using namespace navtest;

namespace {

NavBakeSettings testBake() {
    NavBakeSettings s;
    s.agentRadius = 0.3f;
    return s;
}

// Speed is compared with a small threshold because a braking agent need not reach exactly zero.
bool standing(const NavAgent& a) {
    return glm::length(a.velocity()) < 0.01f;
}

}  // namespace

TEST(NavAgentWalk, GoesRoundTheCornerAndStopsWithinItsStoppingDistance) {
    NavScene s;
    ASSERT_TRUE(s.nav.bake(lFloor(), testBake()));
    NavAgent* agent = s.spawnAgent("Hunter", Vec3(9, 0, 2));
    agent->stoppingDistance = 0.5f;
    const Vec3 goal(2, 0, 9);
    ASSERT_TRUE(agent->setDestination(goal));

    bool leftTheFloor = false;
    float topSpeed = 0;
    // The condition also records the worst values seen on the way. It needs both the path gone and
    // the agent at rest, since either alone can hold while the walk is not over.
    const bool arrived = s.runUntil(
        [&] {
            const Vec3 p = agent->transform().position();
            // The legs of the L run along x and along z, so a point with both coordinates above
            // 4.35 lies in the notch between them. The flag is accumulated, so one bad sample is
            // enough to fail.
            leftTheFloor |= (p.x > 4.35f && p.z > 4.35f) || std::abs(p.y) > 0.05f;
            topSpeed = std::max(topSpeed, glm::length(agent->velocity()));
            return !agent->hasPath() && standing(*agent);
        },
        8.0f);
    ASSERT_TRUE(arrived);
    EXPECT_FALSE(leftTheFloor);
    EXPECT_NEAR(topSpeed, agent->speed, 0.1f);
    const float left = flatDistance(agent->transform().position(), goal);
    // With a stopping distance of 0.5 the agent must end between 0.2 and 0.55 from the goal.
    EXPECT_LE(left, agent->stoppingDistance + 0.05f);
    EXPECT_GT(left, agent->stoppingDistance - 0.3f);  // braked at the distance, not at the goal
    EXPECT_NEAR(agent->remainingDistance(), left, 0.05f);
    // It faces the way it came along the last leg (from the corner towards the goal).
    EXPECT_GT(agent->transform().forward().z, 0.8f);

    // Arrival must last: another second of frames may not move the agent on towards the goal.
    const Vec3 rest = agent->transform().position();
    s.rt.runSeconds(1.0f, 0.02f);
    EXPECT_LT(glm::distance(agent->transform().position(), rest), 0.01f);
}

TEST(NavAgentWalk, StopFlagHaltsTheAgentAndKeepsItsPath) {
    NavScene s;
    ASSERT_TRUE(s.nav.bake(lFloor(), testBake()));
    NavAgent* agent = s.spawnAgent("Hunter", Vec3(1, 0, 2));
    ASSERT_TRUE(agent->setDestination(Vec3(9, 0, 2)));
    s.rt.runSeconds(0.6f, 0.02f);
    // The agent has to be moving fast here, or the braking distance below would prove nothing.
    ASSERT_GT(glm::length(agent->velocity()), 3.0f);

    agent->setStopped(true);
    const float xAtStop = agent->transform().position().x;
    ASSERT_TRUE(s.runUntil([&] { return standing(*agent); }, 1.0f));
    // Braking from full speed at the agent's acceleration takes v^2 / 2a.
    const float brake = agent->speed * agent->speed / (2 * agent->acceleration);
    EXPECT_LE(agent->transform().position().x - xAtStop, brake + 0.1f);
    const Vec3 held = agent->transform().position();
    s.rt.runSeconds(1.0f, 0.02f);
    EXPECT_LT(glm::distance(agent->transform().position(), held), 0.01f);
    EXPECT_TRUE(agent->hasPath());

    // No new destination is given, so the agent can finish only by resuming the path it kept.
    agent->setStopped(false);
    ASSERT_TRUE(s.runUntil([&] { return !agent->hasPath() && standing(*agent); }, 4.0f));
    EXPECT_LT(flatDistance(agent->transform().position(), Vec3(9, 0, 2)), 0.1f);
}

TEST(NavAgentWalk, TurnsTowardsItsVelocityAtItsAngularSpeed) {
    NavScene s;
    ASSERT_TRUE(s.nav.bake(lFloor(), testBake()));
    NavAgent* agent = s.spawnAgent("Hunter", Vec3(1, 0, 2));
    agent->angularSpeed = 90;
    ASSERT_TRUE(agent->setDestination(Vec3(9, 0, 2)));  // along +x; it starts facing +z
    s.rt.runSeconds(0.5f, 0.02f);
    // The agent started facing +z, so the z part of its forward vector is the cosine of the angle
    // turned. The clamp guards acos against rounding.
    const float turned =
        glm::degrees(std::acos(std::clamp(agent->transform().forward().z, -1.0f, 1.0f)));
    EXPECT_GT(turned, 20.0f);
    // At 90 degrees per second, half a second allows at most 45 degrees; the extra 2 are
    // tolerance.
    EXPECT_LE(turned, 45.0f + 2.0f);
    s.rt.runSeconds(1.0f, 0.02f);
    // After 1.5 seconds it could have turned 135 degrees, more than the 90 it needs, so it must
    // now face +x.
    EXPECT_GT(agent->transform().forward().x, 0.99f);
}

TEST(NavAgentMesh, WithoutAMeshAgentsStandOffItUntilABakeRebindsThem) {
    NavScene s;
    // The capture has to exist before the first request, or the message would be missed.
    ScopedLogCapture log;
    NavAgent* agent = s.spawnAgent("Hunter", Vec3(9, 0, 2));
    const Vec3 goal(2, 0, 9);
    EXPECT_FALSE(agent->setDestination(goal));
    EXPECT_FALSE(agent->setDestination(goal));
    // Two refused requests leave a single message, so an agent that asks over and over does not
    // flood the log.
    EXPECT_EQ(log->count("is not on a navigation mesh"), 1);
    s.rt.runSeconds(1.0f, 0.02f);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->velocity(), Vec3(0));
    // Exact comparison is intended: an agent without a mesh must not be moved at all.
    EXPECT_EQ(agent->transform().position(), Vec3(9, 0, 2));

    // The level gets its mesh: the agent is on it and walks to the destination it was given.
    ASSERT_TRUE(s.nav.bake(lFloor(), testBake()));
    // No frame runs between the bake and this check, so the bake itself has to rebind the agents.
    EXPECT_TRUE(agent->isOnNavMesh());
    // The destination is not set again. The earlier calls returned false but the goal was still
    // remembered, and the agent now sets off towards it.
    s.rt.runSeconds(1.0f, 0.02f);
    EXPECT_GT(flatDistance(agent->transform().position(), Vec3(9, 0, 2)), 2.0f);

    // A bake in mid-walk (a new level on the same ground) keeps it going.
    ASSERT_TRUE(s.nav.bake(lFloor(), testBake()));
    EXPECT_TRUE(agent->isOnNavMesh());
    // The second bake must carry over the destination as well as the binding, or the agent would
    // stop short of the goal.
    ASSERT_TRUE(s.runUntil([&] { return !agent->hasPath() && standing(*agent); }, 6.0f));
    EXPECT_LT(flatDistance(agent->transform().position(), goal), 0.1f);

    // A level without a mesh again (a new scene): the agent stands.
    s.nav.clear();
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->setDestination(Vec3(9, 0, 2)));
    const Vec3 rest = agent->transform().position();
    s.rt.runSeconds(0.5f, 0.02f);
    EXPECT_EQ(agent->transform().position(), rest);
}

TEST(NavAgentMesh, AgentFarFromTheMeshWaitsUntilItIsPutOnIt) {
    NavScene s;
    ASSERT_TRUE(s.nav.bake(lFloor(), testBake()));
    // The point is above the floor but 10 units up, too far for the agent to be bound to it.
    NavAgent* agent = s.spawnAgent("Hunter", Vec3(2, 10, 2));
    EXPECT_FALSE(agent->isOnNavMesh());
    // The target lies outside the floor, so the warp is refused.
    EXPECT_FALSE(agent->warp(Vec3(30, 0, 30)));
    // Moving the transform from outside puts it where it was put.
    agent->transform().setPosition(Vec3(2, 0.2f, 9));
    // One frame is enough for the agent to notice the moved transform; it is then bound and
    // brought down from 0.2 to the floor's height.
    s.rt.frame(0.02f);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_NEAR(agent->transform().position().y, 0.0f, 0.01f);
    ASSERT_TRUE(agent->setDestination(Vec3(2, 0, 2)));
    s.rt.runSeconds(0.5f, 0.02f);
    agent->transform().setPosition(Vec3(9, 0, 2));  // teleported mid-walk: goes on from there
    s.rt.frame(0.02f);
    // The agent has to adopt the new position instead of writing its old one back over the
    // transform.
    EXPECT_LT(flatDistance(agent->transform().position(), Vec3(9, 0, 2)), 0.1f);
    ASSERT_TRUE(s.runUntil([&] { return !agent->hasPath() && standing(*agent); }, 4.0f));
    EXPECT_LT(flatDistance(agent->transform().position(), Vec3(2, 0, 2)), 0.1f);
}

TEST(NavAgentMesh, ADisabledAgentLeavesTheCrowd) {
    // A walker along the leg's middle line; a bystander on that line is avoided only while
    // it is part of the crowd.
    auto widestDetour = [](bool bystanderEnabled) {
        NavScene s;
        // EXPECT is used because ASSERT returns without a value, which does not compile in a
        // lambda that returns a float.
        EXPECT_TRUE(s.nav.bake(lFloor(), testBake()));
        NavAgent* bystander = s.spawnAgent("Bystander", Vec3(5, 0, 2), 3.5f, 0.4f);
        bystander->setEnabled(bystanderEnabled);
        NavAgent* walker = s.spawnAgent("Walker", Vec3(1, 0, 2), 3.5f, 0.4f);
        EXPECT_TRUE(walker->setDestination(Vec3(9, 0, 2)));
        float widest = 0;
        s.runUntil(
            [&] {
                // The walker's straight line is z = 2, so this is how far it has been pushed
                // sideways.
                widest = std::max(widest, std::abs(walker->transform().position().z - 2));
                return !walker->hasPath() && standing(*walker);
            },
            6.0f);
        EXPECT_LT(flatDistance(walker->transform().position(), Vec3(9, 0, 2)), 0.2f);
        EXPECT_EQ(bystander->isOnNavMesh(), bystanderEnabled);
        return widest;
    };
    // The two runs differ only in the bystander's enabled flag, so the gap between the limits
    // shows that the flag takes it out of avoidance.
    EXPECT_GT(widestDetour(true), 0.5f);
    EXPECT_LT(widestDetour(false), 0.02f);
}

TEST(NavAgentMesh, AgentsBeyondTheCrowdsFirstCapacityAreAllPlaced) {
    NavScene s;
    NavGeometry g;
    addFloor(g, 0, 0, 20, 20);
    ASSERT_TRUE(s.nav.bake(g, testBake()));
    std::vector<NavAgent*> agents;
    // Rows of twelve: x runs from 1 to 17.5 and z from 1 to 17.8, so all 150 start inside the 20
    // by 20 floor. The last one, i = 149, stands at (8.5, 17.8).
    for (int i = 0; i < 150; ++i) {
        agents.push_back(s.spawnAgent("Agent" + std::to_string(i),
                                      Vec3(1 + (i % 12) * 1.5f, 0, 1 + (i / 12) * 1.4f)));
    }
    for (NavAgent* a : agents) EXPECT_TRUE(a->isOnNavMesh()) << a->object().name();
    // The last agent spawned is also made to walk, since being placed on the mesh does not show
    // that it is simulated.
    ASSERT_TRUE(agents.back()->setDestination(Vec3(19, 0, 19)));
    s.rt.runSeconds(0.5f, 0.02f);
    EXPECT_GT(glm::length(agents.back()->velocity()), 1.0f);
}

TEST(NavAgentMesh, ANewSceneStartsWithoutAMesh) {
    NavScene s;
    // Scene 0 has an empty setup function, so loading it brings no mesh of its own.
    s.rt.setBuildList({SceneEntry{"Level", "", [](Scene&) {}}});
    ASSERT_TRUE(s.nav.bake(lFloor(), testBake()));
    NavAgent* survivor = s.spawnAgent("Survivor", Vec3(2, 0, 2));
    // Without this the load would destroy the agent and leave the pointer dangling for the checks
    // below.
    survivor->object().surviveSceneLoads();
    ASSERT_TRUE(survivor->isOnNavMesh());
    s.rt.loadSceneNow(0);
    EXPECT_FALSE(s.nav.hasMesh());
    EXPECT_FALSE(survivor->isOnNavMesh());
    // The surviving agent must get through ordinary frames while there is no mesh.
    s.rt.runFrames(5, 0.02f);
    ASSERT_TRUE(s.nav.bake(lFloor(), testBake()));  // the new level's mesh takes it back
    EXPECT_TRUE(survivor->isOnNavMesh());
}

TEST(NavAgentWalk, TheSameTargetAgainKeepsThePathAndAMovedOneIsPlannedAnew) {
    NavScene s;
    ASSERT_TRUE(s.nav.bake(lFloor(), testBake()));
    NavAgent* agent = s.spawnAgent("Hunter", Vec3(1, 0, 2));
    ASSERT_TRUE(agent->setDestination(Vec3(9, 0, 2)));
    s.rt.runSeconds(0.5f, 0.02f);
    ASSERT_TRUE(agent->hasPath());
    const float left = agent->remainingDistance();

    // Asked again (a hunter looking every so often at a prey that stands): nothing to plan.
    ASSERT_TRUE(agent->setDestination(Vec3(9, 0, 2)));
    EXPECT_FALSE(agent->pathPending());
    EXPECT_TRUE(agent->hasPath());
    // No frame has run since the value was read, so an untouched path gives the same distance.
    EXPECT_FLOAT_EQ(agent->remainingDistance(), left);

    // The prey stepped aside: the new point is planned to and walked to.
    ASSERT_TRUE(agent->setDestination(Vec3(9, 0, 2.5f)));
    // Read before the next frame: the request has been accepted but not yet planned. A shift of
    // 0.5 is enough to count as a new target.
    EXPECT_TRUE(agent->pathPending());
    ASSERT_TRUE(s.runUntil([&] { return !agent->hasPath() && standing(*agent); }, 4.0f));
    EXPECT_LT(flatDistance(agent->transform().position(), Vec3(9, 0, 2.5f)), 0.1f);
}
