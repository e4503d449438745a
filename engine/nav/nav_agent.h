#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/nav/nav_areas.h"

namespace engine {

class NavWorld;

// Walks its object over the navigation mesh towards a destination, avoiding other agents.
// The navigation world moves the transform once per frame after the per-frame hooks: the
// position follows the mesh (y included), the rotation turns towards the velocity. Moving the
// transform from outside places the agent anew where it was put.
class NavAgent : public Component {
  public:
    float speed = 3.5f;             // top speed, units per second
    float angularSpeed = 120.0f;    // turning speed, degrees per second
    float acceleration = 8.0f;      // units per second squared, for speeding up and braking
    float stoppingDistance = 0.0f;  // arrives this far from the destination
    bool autoBraking = true;        // slows down so as to stop at the stopping distance
    float radius = 0.5f;            // for avoiding other agents
    float height = 2.0f;
    float baseOffset = 0.0f;     // the transform sits this far above the mesh
    bool updatePosition = true;  // off: the agent is simulated but the transform is left alone
    bool updateRotation = true;
    uint32_t areaMask = kNavAllAreas;  // areas the agent may walk on

    // Plans a walk to the point on the mesh nearest the target. False when the agent is off
    // the mesh (the target is kept and walked to once it gets onto one) or the target lies
    // too far from the mesh.
    bool setDestination(const Vec3& target);
    // Where the agent is heading: the point on the mesh it plans to, or the target as given
    // while that is not known yet.
    Vec3 destination() const { return destination_; }
    // A stopped agent brakes and stands, keeping its path until it is let go again.
    bool isStopped() const { return stopped_; }
    void setStopped(bool stopped) { stopped_ = stopped; }
    // Drops the path; the agent brakes and stands.
    void resetPath();
    // Puts the agent at the mesh point nearest to position; false when there is none near.
    bool warp(const Vec3& position);

    Vec3 velocity() const { return velocity_; }
    Vec3 desiredVelocity() const { return desiredVelocity_; }
    bool isOnNavMesh() const { return onMesh_; }
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return pathPending_; }
    // Distance left along the path; 0 without one, infinite while a path is still planned.
    float remainingDistance() const { return remainingDistance_; }

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    friend class NavWorld;
    friend class NavCrowd;

    NavWorld* world() const;

    // Set by the navigation world.
    int crowdIndex_ = -1;
    Vec3 destination_{0, 0, 0};
    bool hasDestination_ = false;
    bool stopped_ = false;
    bool arrived_ = false;
    bool onMesh_ = false;
    bool hasPath_ = false;
    bool pathPending_ = false;
    bool warnedOffMesh_ = false;
    float remainingDistance_ = 0;
    Vec3 velocity_{0, 0, 0};
    Vec3 desiredVelocity_{0, 0, 0};
    Vec3 placedAt_{0, 0, 0};  // transform position the world last wrote or placed at
    // The position the world last wrote (not a number when it placed without writing).
    Vec3 wroteAt_{0, 0, 0};
};

}  // namespace engine
