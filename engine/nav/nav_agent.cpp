/*
 * Hands an agent's calls on to the navigation world, joining it while enabled and leaving it when
 * disabled.
 */
#include "engine/nav/nav_agent.h"

#include "engine/core/runtime.h"
#include "engine/nav/nav_world.h"

namespace engine {

NavWorld* NavAgent::world() const {
    return runtime().findSystem<NavWorld>();
}

void NavAgent::onEnable() {
    runtime().system<NavWorld>().addAgent(*this);
}

void NavAgent::onDisable() {
    if (NavWorld* w = world()) w->removeAgent(*this);
}

bool NavAgent::setDestination(const Vec3& target) {
    return runtime().system<NavWorld>().setDestination(*this, target);
}

void NavAgent::resetPath() {
    if (NavWorld* w = world()) {
        w->resetPath(*this);
    } else {
        // Otherwise a later placement on the mesh would request the old destination again.
        hasDestination_ = false;
    }
}

bool NavAgent::warp(const Vec3& position) {
    NavWorld* w = world();
    // Registration happens in onEnable, so a disabled agent is refused.
    if (!w || !isActiveAndEnabled()) return false;
    return w->warp(*this, position);
}

}  // namespace engine
