/*
 * Builds the walls once, on creation, by feeding its own transform through Layout and Raise.
 */
#include "toolkit/flow/auto_air_wall_create.h"

#include "engine/assets/registrar.h"

namespace Tamsel {

namespace {
const auto kRegistration = engine::Registrar<AutoAirWallCreate>("AutoAirWallCreate")
                               .field("autoAirWall", &AutoAirWallCreate::autoAirWall);
}  // namespace

void AutoAirWallCreate::onCreate() {
    if (!autoAirWall.enabled) return;
    // Two extra units give one at each end, the thickness of a side wall, so the corners close.
    const float edge = autoAirWall.sameEdge ? 0.0f : 2.0f;
    // Without a navigation obstacle, these walls are colliders only.
    AirWalls::Raise(
        transform(),
        AirWalls::Layout(autoAirWall, transform().position(), transform().localScale(), edge),
        autoAirWall.airWallHeight, false);
}

}  // namespace Tamsel
