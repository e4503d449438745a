/*
 * Owns the mesh, the query and the crowd, and keeps registered agents and obstacles attached to
 * whichever mesh is current. The three are built in that order, since each refers to the ones
 * before it, and are released in reverse. An agent's crowdIndex_ and an obstacle's carvedRef_ mean
 * something only for the current crowd and mesh, so dropping either resets them. Each frame
 * update() recuts obstacles, prepares agents, steps the crowd and then applies the result to the
 * agents.
 */
#include "engine/nav/nav_world.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_baker.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/nav_query.h"
#include "engine/nav/nav_scene_geometry.h"

namespace engine {

namespace {
constexpr int kInitialCrowdCapacity = 64;
}

NavWorld::NavWorld(Runtime& runtime) : runtime_(runtime) {
    runtime_.addSlotHandler(Slot::Crowd, "NavWorld", [this] { update(runtime_.time().deltaTime); });
}

NavWorld::~NavWorld() = default;

// ---------------------------------------------------------------- mesh

bool NavWorld::bake(const NavGeometry& geometry, const NavBakeSettings& settings) {
    std::string error;
    std::unique_ptr<NavMesh> baked = bakeNavMesh(geometry, settings, error);
    // The old mesh goes whether or not the bake succeeded, but only after baking has finished.
    dropMesh();
    if (!baked) {
        Log::error("Navigation mesh bake failed: " + error);
        return false;
    }
    if (baked->polygonCount() == 0) {
        Log::warning("Navigation mesh bake: the level has no walkable ground");
        // Counts as success although mesh_ stays null, so hasMesh() is the way to learn whether
        // there is ground to walk on.
        return true;
    }
    mesh_ = std::move(baked);
    query_ = std::make_unique<NavQuery>(*mesh_, costs_);

    // Obstacles cut first, so that agents are placed on the ground as it will stay.
    for (NavObstacle* o : obstacles_) cutObstacle(*o);
    mesh_->updateObstacles();
    // Leaves room to grow: 10 agents get the minimum of 64 slots, 50 agents get 100.
    rebuildCrowd(std::max(kInitialCrowdCapacity, static_cast<int>(agents_.size()) * 2));
    return true;
}

bool NavWorld::bakeScene(const NavBakeSettings& settings, uint32_t layerMask) {
    return bake(collectStaticNavGeometry(runtime_, layerMask), settings);
}

void NavWorld::clear() {
    dropMesh();
}

// Agents keep their destination fields here; only the state that came from the crowd is reset.
// Clearing carvedRef_ without removing the obstacle is enough, because the mesh it refers to is
// destroyed below.
void NavWorld::dropMesh() {
    crowd_.reset();
    for (NavAgent* a : agents_) {
        a->crowdIndex_ = -1;
        a->onMesh_ = a->hasPath_ = a->pathPending_ = false;
        a->remainingDistance_ = 0;
        a->velocity_ = a->desiredVelocity_ = Vec3(0);
    }
    for (NavObstacle* o : obstacles_) {
        o->carvedRef_ = 0;
        o->cutMade_ = false;
    }
    query_.reset();
    mesh_.reset();
}

// Needs mesh_ and query_ to exist. Indices into the old crowd are voided first, then every
// registered agent is placed afresh from its transform.
void NavWorld::rebuildCrowd(int capacity) {
    for (NavAgent* a : agents_) a->crowdIndex_ = -1;
    crowd_ = std::make_unique<NavCrowd>(*mesh_, *query_, costs_, capacity);
    for (NavAgent* a : agents_) place(*a, a->transform().position());
}

bool NavWorld::place(NavAgent& agent, const Vec3& position) {
    if (!crowd_) return false;
    NavCrowd::Placement result = crowd_->place(agent, position);
    if (result == NavCrowd::Placement::Full) {
        // A full crowd of 64 is replaced by one of 128. The rebuild places all registered agents
        // itself, so the outcome is read from crowdIndex_; addAgent lists its agent before calling
        // place for this reason.
        rebuildCrowd(crowd_->capacity() * 2);
        return agent.crowdIndex_ >= 0;
    }
    return result == NavCrowd::Placement::Placed;
}

void NavWorld::onSceneUnloading(Scene& scene) {
    // Unloading any scene other than the active one leaves the mesh in use.
    if (&scene == &runtime_.activeScene()) clear();
}

// ---------------------------------------------------------------- queries

std::optional<NavSample> NavWorld::samplePosition(const Vec3& p, float maxDistance,
                                                  uint32_t areaMask) const {
    if (!query_) return std::nullopt;
    return query_->samplePosition(p, maxDistance, areaMask);
}

NavPath NavWorld::calculatePath(const Vec3& from, const Vec3& to, uint32_t areaMask) const {
    // A default NavPath has status Invalid and no corners.
    if (!query_) return {};
    return query_->calculatePath(from, to, areaMask);
}

std::optional<NavRaycastHit> NavWorld::raycast(const Vec3& from, const Vec3& to,
                                               uint32_t areaMask) const {
    if (!query_) return std::nullopt;
    return query_->raycast(from, to, areaMask);
}

NavTriangulation NavWorld::triangulation() const {
    if (!mesh_) return {};
    return triangulateNavMesh(*mesh_->detour());
}

void NavWorld::setAreaCost(int area, float cost) {
    // Written as a negated comparison so that a NaN cost is rejected too.
    if (area < 0 || area >= kNavAreaCount || !(cost >= 1.0f)) {
        Log::error("Navigation: area " + std::to_string(area) + " cannot cost " +
                   std::to_string(cost) + " (areas 0 to 15, costs of 1 or more)");
        return;
    }
    costs_.cost[area] = cost;
    if (crowd_) crowd_->refreshFilters();
}

float NavWorld::areaCost(int area) const {
    // An unknown area yields 0, which setAreaCost never accepts as a cost.
    return area >= 0 && area < kNavAreaCount ? costs_.cost[area] : 0.0f;
}

// ---------------------------------------------------------------- frame

void NavWorld::update(float dt) {
    if (!mesh_ || !crowd_) return;
    // Runs before the agents are handled, so that they are placed and stepped on ground that
    // matches this frame's obstacles.
    syncObstacles();
    for (size_t i = 0; i < agents_.size(); ++i) {
        NavAgent& a = *agents_[i];
        if (a.crowdIndex_ < 0) {
            // An agent off the mesh is tried again every frame, so it joins once its object stands
            // somewhere placeable.
            place(a, a.transform().position());
        } else {
            crowd_->prepare(a);
        }
    }
    crowd_->step(dt);
    for (NavAgent* a : agents_) crowd_->apply(*a, dt);
}

int NavWorld::avoidingAgents() const {
    return crowd_ ? crowd_->avoidingAgents() : 0;
}

// ---------------------------------------------------------------- agents

void NavWorld::addAgent(NavAgent& agent) {
    // Registering twice has no effect; a second entry would have the agent prepared and applied
    // twice a frame.
    if (std::find(agents_.begin(), agents_.end(), &agent) != agents_.end()) return;
    agents_.push_back(&agent);
    agent.crowdIndex_ = -1;
    place(agent, agent.transform().position());
}

void NavWorld::removeAgent(NavAgent& agent) {
    auto it = std::find(agents_.begin(), agents_.end(), &agent);
    if (it == agents_.end()) return;
    if (crowd_) crowd_->release(agent);
    agents_.erase(it);
}

bool NavWorld::setDestination(NavAgent& agent, const Vec3& target) {
    if (crowd_ && agent.crowdIndex_ >= 0) {
        // A refused request leaves hasDestination_ as it was.
        if (!crowd_->requestMove(agent, target)) return false;
        agent.hasDestination_ = true;
        return true;
    }
    // Kept for when the agent gets onto a mesh.
    agent.destination_ = target;
    agent.hasDestination_ = true;
    agent.arrived_ = false;
    // The flag keeps a caller that sets a destination every frame from filling the log. The result
    // is false even though the target has been stored.
    if (!agent.warnedOffMesh_) {
        Log::warning("Navigation agent \"" + agent.object().name() +
                     "\" is not on a navigation mesh; it cannot walk to its destination");
        agent.warnedOffMesh_ = true;
    }
    return false;
}

void NavWorld::resetPath(NavAgent& agent) {
    // The flags are cleared off the mesh as well, so a destination kept for later is forgotten.
    agent.hasDestination_ = false;
    agent.arrived_ = false;
    if (crowd_ && agent.crowdIndex_ >= 0) crowd_->resetMove(agent);
}

bool NavWorld::warp(NavAgent& agent, const Vec3& position) {
    if (!crowd_) return false;
    crowd_->release(agent);
    return place(agent, position);
}

// ---------------------------------------------------------------- obstacles

void NavWorld::addObstacle(NavObstacle& obstacle) {
    if (std::find(obstacles_.begin(), obstacles_.end(), &obstacle) != obstacles_.end()) return;
    obstacles_.push_back(&obstacle);
    obstacle.carvedRef_ = 0;
    obstacle.cutMade_ = false;
    if (!mesh_) return;
    cutObstacle(obstacle);
    mesh_->updateObstacles();
}

void NavWorld::removeObstacle(NavObstacle& obstacle) {
    auto it = std::find(obstacles_.begin(), obstacles_.end(), &obstacle);
    if (it == obstacles_.end()) return;
    obstacles_.erase(it);
    // A carvedRef_ of 0 means there is no cut to take back, so the mesh needs no update.
    if (mesh_ && obstacle.carvedRef_) {
        mesh_->removeObstacle(obstacle.carvedRef_);
        mesh_->updateObstacles();
    }
    obstacle.carvedRef_ = 0;
    obstacle.cutMade_ = false;
}

// Needs a mesh, and the caller must run updateObstacles() afterwards; bake and syncObstacles do so
// once for a whole batch of cuts.
void NavWorld::cutObstacle(NavObstacle& obstacle) {
    const NavObstacle::Footprint f = obstacle.footprint();
    if (obstacle.carvedRef_) mesh_->removeObstacle(obstacle.carvedRef_);
    // The cylinder is given by a point half its height below the centre: a centre at y 2 with
    // height 3 passes y 0.5.
    obstacle.carvedRef_ = f.shape == NavObstacle::Shape::Box
                              ? mesh_->addBoxObstacle(f.center, f.halfExtents, f.yawRadians)
                              : mesh_->addCylinderObstacle(f.center - Vec3(0, f.height * 0.5f, 0),
                                                           f.radius, f.height);
    obstacle.carved_ = f;
    // Set even when the cut failed, so syncObstacles tries again, and warns again, only after the
    // obstacle has moved rather than every frame.
    obstacle.cutMade_ = true;
    if (!obstacle.carvedRef_) {
        Log::warning("Navigation obstacle \"" + obstacle.object().name() +
                     "\" could not be cut into the mesh (more than maxObstacles?)");
    }
}

void NavWorld::syncObstacles() {
    bool changed = false;
    for (NavObstacle* o : obstacles_) {
        // Skips obstacles whose footprint still matches the cut closely enough for movedSinceCut;
        // one that was never cut always goes on.
        if (o->cutMade_ && !o->movedSinceCut(o->footprint())) continue;
        cutObstacle(*o);
        changed = true;
    }
    if (changed) mesh_->updateObstacles();
}

}  // namespace engine
