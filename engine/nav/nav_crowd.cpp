#include "engine/nav/nav_crowd.h"

#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_avoidance.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_query.h"

namespace engine {

namespace {

// The crowd's neighbour grid is sized for agents up to this radius; bigger ones still work.
constexpr float kMaxAgentRadius = 1.0f;
// Within this of the end an agent without a stopping distance counts as arrived: the crowd
// slows down near the end and would otherwise creep on for ever.
constexpr float kArriveDistance = 0.05f;
// A transform further than this from where the agent left it was moved from outside.
constexpr float kMovedFromOutside = 1e-3f;
// Below this speed an agent keeps its heading instead of turning to noise.
constexpr float kTurnMinSpeed = 0.05f;
// A target closer than this to the one an agent walks to is the same target.
constexpr float kSameTarget = 0.01f;
// How far ahead avoidance looks, in seconds.
constexpr float kAvoidanceHorizon = 1.0f;
// Detour keeps at most this many wall segments around an agent.
constexpr int kMaxWalls = 8;

Vec3 toVec3(const float* v) {
    return Vec3(v[0], v[1], v[2]);
}

bool planning(unsigned char targetState) {
    return targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Whether the coming step's avoidance can change the agent's velocity, judged by what the
// last step found around it.
bool avoidanceMatters(dtCrowd& crowd, const dtCrowdAgent& ag, float maxSpeed) {
    NavSurroundings::Neighbour neighbours[DT_CROWDAGENT_MAX_NEIGHBOURS];
    NavSurroundings::Wall walls[kMaxWalls];
    size_t neighbourCount = 0;
    for (int i = 0; i < std::min(ag.nneis, DT_CROWDAGENT_MAX_NEIGHBOURS); ++i) {
        if (const dtCrowdAgent* n = crowd.getAgent(ag.neis[i].idx))
            neighbours[neighbourCount++] = {toVec3(n->npos), toVec3(n->vel), n->params.radius};
    }
    const int wallCount = std::clamp(ag.boundary.getSegmentCount(), 0, kMaxWalls);
    for (int i = 0; i < wallCount; ++i) {
        const float* s = ag.boundary.getSegment(i);
        walls[i] = {toVec3(s), toVec3(s + 3)};
    }
    NavSurroundings s;
    s.position = toVec3(ag.npos);
    s.velocity = toVec3(ag.vel);
    s.desiredVelocity = toVec3(ag.dvel);
    s.radius = ag.params.radius;
    s.maxSpeed = maxSpeed;
    if (ag.ncorners == 1 && (ag.cornerFlags[0] & DT_STRAIGHTPATH_END))
        s.endDistance =
            glm::length(Vec2(ag.cornerVerts[0] - ag.npos[0], ag.cornerVerts[2] - ag.npos[2]));
    s.wantsToStand = ag.targetState == DT_CROWDAGENT_TARGET_NONE || maxSpeed <= 0;
    s.neighbours = {neighbours, neighbourCount};
    s.walls = {walls, static_cast<size_t>(wallCount)};
    return avoidanceMatters(s, kAvoidanceHorizon);
}

}  // namespace

NavCrowd::NavCrowd(const NavMesh& mesh, const NavQuery& query, const NavAreaCosts& costs,
                   int capacity)
    : query_(query), costs_(costs), capacity_(capacity) {
    crowd_ = dtAllocCrowd();
    if (!crowd_ || !crowd_->init(capacity, kMaxAgentRadius, mesh.detour())) {
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        Log::error("Navigation: the agent crowd could not be set up");
        return;
    }
    // Adaptive sampling of the velocity space: good avoidance at a modest cost per agent.
    // Two refinements of the seven-by-two pattern: a third, which a crowd pays for in every
    // agent's every step, turned no hunter's path noticeably. A one-second look-ahead: with
    // Detour's 2.5 s an agent heading for a point near a wall slows down and wobbles long
    // before it gets there.
    dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
    avoidance.horizTime = kAvoidanceHorizon;
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 7;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    crowd_->setObstacleAvoidanceParams(0, &avoidance);
    filterSlot(kNavAllAreas);
}

NavCrowd::~NavCrowd() {
    dtFreeCrowd(crowd_);
}

int NavCrowd::filterSlot(uint32_t areaMask) {
    for (int i = 0; i < filterCount_; ++i) {
        if (filterMasks_[i] == areaMask) return i;
    }
    if (filterCount_ == DT_CROWD_MAX_QUERY_FILTER_TYPE) {
        if (!warnedFilters_) {
            Log::warning(
                "Navigation: more than 16 different agent area masks; the rest walk all areas");
            warnedFilters_ = true;
        }
        return 0;
    }
    filterMasks_[filterCount_] = areaMask;
    *crowd_->getEditableFilter(filterCount_) = query_.filter(areaMask);
    return filterCount_++;
}

void NavCrowd::refreshFilters() {
    if (!crowd_) return;
    for (int i = 0; i < filterCount_; ++i)
        *crowd_->getEditableFilter(i) = query_.filter(filterMasks_[i]);
}

void NavCrowd::fillParams(const NavAgent& agent, float maxSpeed, dtCrowdAgentParams& p) {
    p = dtCrowdAgentParams{};
    p.radius = std::max(0.0f, agent.radius);
    p.height = std::max(0.01f, agent.height);
    p.maxAcceleration = std::max(0.0f, agent.acceleration);
    p.maxSpeed = std::max(0.0f, maxSpeed);
    // Ranges as Detour's own demo picks them: a few body widths around the agent.
    p.collisionQueryRange = std::max(0.1f, p.radius * 12.0f);
    p.pathOptimizationRange = std::max(0.1f, p.radius * 30.0f);
    p.separationWeight = 0;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = static_cast<unsigned char>(filterSlot(agent.areaMask));
}

NavCrowd::Placement NavCrowd::place(NavAgent& agent, const Vec3& position) {
    if (!crowd_) return Placement::OffMesh;
    Vec3 ground;
    const Vec3 feet = position - Vec3(0, agent.baseOffset, 0);
    if (!query_.findNearest(feet, agent.areaMask, &ground)) return Placement::OffMesh;
    dtCrowdAgentParams params;
    fillParams(agent, agent.speed, params);
    const int index = crowd_->addAgent(&ground.x, &params);
    if (index < 0) return Placement::Full;

    agent.crowdIndex_ = index;
    agent.onMesh_ = true;
    agent.arrived_ = false;
    agent.velocity_ = agent.desiredVelocity_ = Vec3(0);
    Transform& t = agent.transform();
    agent.wroteAt_ = Vec3(std::numeric_limits<float>::quiet_NaN());
    if (agent.updatePosition) {
        agent.wroteAt_ = ground + Vec3(0, agent.baseOffset, 0);
        t.setPosition(agent.wroteAt_);
    }
    agent.placedAt_ = t.position();
    if (agent.hasDestination_) requestMove(agent, agent.destination_);
    updatePathState(agent);
    return Placement::Placed;
}

void NavCrowd::release(NavAgent& agent) {
    if (crowd_ && agent.crowdIndex_ >= 0) crowd_->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    agent.onMesh_ = false;
    agent.hasPath_ = agent.pathPending_ = false;
    agent.remainingDistance_ = 0;
    agent.velocity_ = agent.desiredVelocity_ = Vec3(0);
}

bool NavCrowd::requestMove(NavAgent& agent, const Vec3& target) {
    if (!crowd_ || agent.crowdIndex_ < 0) return false;
    Vec3 point;
    const dtPolyRef ref = query_.findNearest(target, agent.areaMask, &point);
    if (!ref) return false;
    // The target it already walks or plans to: a new request would only start the planning
    // over.
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    const bool sameTarget =
        (ag->targetState == DT_CROWDAGENT_TARGET_VALID || planning(ag->targetState)) &&
        ag->targetRef == ref && glm::distance(toVec3(ag->targetPos), point) <= kSameTarget;
    if (!sameTarget && !crowd_->requestMoveTarget(agent.crowdIndex_, ref, &point.x)) return false;
    agent.destination_ = point;
    agent.arrived_ = false;
    updatePathState(agent);
    return true;
}

void NavCrowd::resetMove(NavAgent& agent) {
    if (crowd_ && agent.crowdIndex_ >= 0) crowd_->resetMoveTarget(agent.crowdIndex_);
    updatePathState(agent);
}

void NavCrowd::prepare(NavAgent& agent) {
    if (!crowd_ || agent.crowdIndex_ < 0) return;
    const Transform& t = agent.transform();
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    const bool movedFromOutside =
        agent.updatePosition && glm::distance(t.position(), agent.placedAt_) > kMovedFromOutside;
    if (movedFromOutside || ag->state == DT_CROWDAGENT_STATE_INVALID) {
        // Start over where the agent now is; if that is off the mesh it waits there.
        const Vec3 from =
            movedFromOutside ? t.position() : toVec3(ag->npos) + Vec3(0, agent.baseOffset, 0);
        release(agent);
        if (place(agent, from) != Placement::Placed) return;
        ag = crowd_->getAgent(agent.crowdIndex_);
    }

    float maxSpeed = agent.stopped_ ? 0.0f : agent.speed;
    const bool endInSight =
        ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
    if (!agent.stopped_ && agent.autoBraking && agent.hasPath_ && endInSight) {
        // The speed from which the agent can still brake to a stop at the stopping distance.
        const float room = std::max(0.0f, agent.remainingDistance_ - agent.stoppingDistance);
        maxSpeed = std::min(maxSpeed, std::sqrt(2.0f * std::max(0.0f, agent.acceleration) * room) +
                                          kArriveDistance);
    }
    dtCrowdAgentParams params;
    fillParams(agent, maxSpeed, params);
    if (avoidanceMatters(*crowd_, *ag, maxSpeed)) {
        ++avoiding_;
    } else {
        params.updateFlags &= ~static_cast<unsigned char>(DT_CROWD_OBSTACLE_AVOIDANCE);
    }
    crowd_->updateAgentParameters(agent.crowdIndex_, &params);
}

void NavCrowd::step(float dt) {
    if (!crowd_ || dt <= 0) return;
    crowd_->update(dt, nullptr);
    avoidedInStep_ = avoiding_;
    avoiding_ = 0;
}

void NavCrowd::updatePathState(NavAgent& agent) {
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    agent.onMesh_ = ag->state == DT_CROWDAGENT_STATE_WALKING;
    agent.pathPending_ = planning(ag->targetState);
    agent.hasPath_ = ag->targetState == DT_CROWDAGENT_TARGET_VALID && !agent.arrived_;
    const Vec3 pos = toVec3(ag->npos);
    if (agent.pathPending_) {
        agent.remainingDistance_ = std::numeric_limits<float>::infinity();
    } else if (agent.hasPath_) {
        // Along the corners in sight, then straight on to the end of the corridor.
        float distance = 0;
        Vec3 from = pos;
        for (int i = 0; i < ag->ncorners; ++i) {
            const Vec3 corner = toVec3(&ag->cornerVerts[i * 3]);
            distance += glm::distance(from, corner);
            from = corner;
        }
        const bool endInSight =
            ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
        if (!endInSight) distance += glm::distance(from, toVec3(ag->corridor.getTarget()));
        agent.remainingDistance_ = distance;
    } else if (agent.arrived_) {
        agent.remainingDistance_ = glm::distance(pos, agent.destination_);
    } else {
        agent.remainingDistance_ = 0;
    }
}

void NavCrowd::apply(NavAgent& agent, float dt) {
    if (!crowd_ || agent.crowdIndex_ < 0) return;
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    agent.velocity_ = toVec3(ag->vel);
    agent.desiredVelocity_ = toVec3(ag->dvel);
    updatePathState(agent);

    // Arrival: the end is in sight and within the stopping distance.
    const bool endInSight =
        ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
    if (agent.hasPath_ && endInSight &&
        agent.remainingDistance_ <= std::max(agent.stoppingDistance, kArriveDistance)) {
        agent.arrived_ = true;
        crowd_->resetMoveTarget(agent.crowdIndex_);
        updatePathState(agent);
    }

    Transform& t = agent.transform();
    if (agent.updatePosition) {
        // An agent standing still would only mark its whole character's pose as changed:
        // the transform is written when the crowd moved the agent or something else moved
        // the transform.
        const Vec3 at = toVec3(ag->npos) + Vec3(0, agent.baseOffset, 0);
        if (at != agent.wroteAt_ || t.position() != agent.placedAt_) {
            t.setPosition(at);
            agent.wroteAt_ = at;
            agent.placedAt_ = t.position();
        }
    }
    const Vec3 flat(agent.velocity_.x, 0, agent.velocity_.z);
    if (agent.updateRotation && glm::length(flat) > kTurnMinSpeed) {
        t.setRotation(rotateTowards(t.rotation(), lookRotation(flat), agent.angularSpeed * dt));
    }
}

}  // namespace engine
