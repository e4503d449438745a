#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_areas.h"
#include "engine/nav/nav_bake_settings.h"
#include "engine/nav/nav_types.h"

namespace engine {

class NavAgent;
class NavCrowd;
class NavGeometry;
class NavMesh;
class NavObstacle;
class NavQuery;

// The navigation service: the mesh of the current level, the queries on it, and the agents
// and obstacles that live on it. Agents step once per frame in the Routines phase, after the
// per-frame hooks, so a destination set in a per-frame hook is walked towards that frame.
// Without a mesh every query fails and agents stand, off the mesh.
class NavWorld : public System {
  public:
    explicit NavWorld(Runtime& runtime);
    ~NavWorld() override;

    // Replaces the mesh with one baked from the geometry; agents and obstacles move over to it.
    // A failed bake logs why and leaves the level without a mesh.
    bool bake(const NavGeometry& geometry, const NavBakeSettings& settings = {});
    // Bakes from the static colliders of the loaded scenes on the given layers: the call a
    // level build makes once its objects are in place.
    bool bakeScene(const NavBakeSettings& settings = {}, uint32_t layerMask = ~0u);
    // Drops the mesh (a new scene starts without one).
    void clear();
    bool hasMesh() const { return mesh_ != nullptr; }
    const NavMesh* mesh() const { return mesh_.get(); }

    // The nearest mesh point within maxDistance of p on an area in the mask.
    std::optional<NavSample> samplePosition(const Vec3& p, float maxDistance,
                                            uint32_t areaMask) const;
    NavPath calculatePath(const Vec3& from, const Vec3& to, uint32_t areaMask = kNavAllAreas) const;
    std::optional<NavRaycastHit> raycast(const Vec3& from, const Vec3& to,
                                         uint32_t areaMask = kNavAllAreas) const;
    NavTriangulation triangulation() const;

    void setAreaCost(int area, float cost);
    float areaCost(int area) const;

    // Obstacle changes, agent placement and the crowd step; the frame calls it with its
    // scaled time.
    void update(float dt);
    // Agents whose avoidance was sampled in the last crowd step: those with something near
    // that they could meet.
    int avoidingAgents() const;

    void onSceneUnloading(Scene& scene) override;

  private:
    friend class NavAgent;
    friend class NavObstacle;

    void addAgent(NavAgent& agent);
    void removeAgent(NavAgent& agent);
    bool setDestination(NavAgent& agent, const Vec3& target);
    void resetPath(NavAgent& agent);
    bool warp(NavAgent& agent, const Vec3& position);
    void addObstacle(NavObstacle& obstacle);
    void removeObstacle(NavObstacle& obstacle);

    // Places the agent, growing the crowd when it is full.
    bool place(NavAgent& agent, const Vec3& position);
    void rebuildCrowd(int capacity);
    void cutObstacle(NavObstacle& obstacle);
    void syncObstacles();
    // Lets go of every Detour object; agents and obstacles stay registered.
    void dropMesh();

    Runtime& runtime_;
    NavAreaCosts costs_;
    std::unique_ptr<NavMesh> mesh_;
    std::unique_ptr<NavQuery> query_;
    std::unique_ptr<NavCrowd> crowd_;
    std::vector<NavAgent*> agents_;
    std::vector<NavObstacle*> obstacles_;
};

}  // namespace engine
