#pragma once
#include <cstdint>

#include "engine/core/math.h"
#include "engine/nav/nav_areas.h"

class dtCrowd;
struct dtCrowdAgentParams;

namespace engine {

class NavAgent;
class NavMesh;
class NavQuery;

// Drives agents over one mesh through Detour's crowd: places them, hands their settings and
// targets over before the crowd steps, and writes position, rotation and path state back.
class NavCrowd {
  public:
    enum class Placement { Placed, OffMesh, Full };

    NavCrowd(const NavMesh& mesh, const NavQuery& query, const NavAreaCosts& costs, int capacity);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    bool valid() const { return crowd_ != nullptr; }
    int capacity() const { return capacity_; }

    // Puts the agent at the mesh point nearest to position (snapping its transform there)
    // and resumes its destination, if it has one.
    Placement place(NavAgent& agent, const Vec3& position);
    void release(NavAgent& agent);
    // Plans towards the mesh point nearest to target; false when none is near.
    bool requestMove(NavAgent& agent, const Vec3& target);
    void resetMove(NavAgent& agent);

    // Before the step: follows a transform moved from outside, re-places an agent whose
    // ground was carved away, and hands over speed (braking, stop flag) and shape.
    void prepare(NavAgent& agent);
    void step(float dt);
    // After the step: reads the motion back, detects arrival, moves and turns the transform.
    void apply(NavAgent& agent, float dt);

    // Area costs changed: the agents' filters take them over.
    void refreshFilters();

    // Of the agents prepared for the last step, those whose avoidance was sampled (the rest
    // took their desired velocity as it was).
    int avoidingAgents() const { return avoidedInStep_; }

  private:
    void fillParams(const NavAgent& agent, float maxSpeed, dtCrowdAgentParams& params);
    int filterSlot(uint32_t areaMask);
    void updatePathState(NavAgent& agent);

    const NavQuery& query_;
    const NavAreaCosts& costs_;
    dtCrowd* crowd_ = nullptr;
    int capacity_ = 0;
    // Query filters are shared by agents with the same area mask; Detour has 16 slots.
    uint32_t filterMasks_[16] = {};
    int filterCount_ = 0;
    bool warnedFilters_ = false;
    int avoiding_ = 0;  // prepared for the coming step
    int avoidedInStep_ = 0;
};

}  // namespace engine
