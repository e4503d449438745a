/*
 * Supplies a level's spawn position and raises walls round its floor as the level is created.
 * onCreate passes the floor's position and local scale to AirWalls::Layout and the result to
 * AirWalls::Raise; CheckChild is a separate recursive repaint of the floors.
 */
#include "toolkit/flow/puzzle_level.h"

#include "engine/assets/registrar.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"

namespace Tamsel {

namespace {
const auto kRegistration = engine::Registrar<PuzzleLevel>("PuzzleLevel")
                               .field("bornPlace", &PuzzleLevel::bornPlace)
                               .field("floor", &PuzzleLevel::floor)
                               .field("autoAirWall", &PuzzleLevel::autoAirWall);

// Level walls always overhang the floor by a unit at each end.
constexpr float kLevelWallEdge = 2;
}  // namespace

engine::Vec3 PuzzleLevel::BornPosition() const {
    if (engine::Transform* t = bornPlace.get()) return t->position();
    return transform().position();
}

void PuzzleLevel::CheckChild(engine::Transform& t, const engine::MaterialRef& material) {
    // t itself is not tested. A child named Floor ends its branch even without a renderer, so of
    // two nested Floors only the outer one is painted.
    for (engine::Transform* child : t.children()) {
        if (child->name() == "Floor") {
            if (auto* r = child->object().getComponent<engine::Renderer>())
                r->setMaterial(material);
        } else {
            CheckChild(*child, material);
        }
    }
}

void PuzzleLevel::onCreate() {
    // Tested before the floor, so a level without walls may leave the floor unset and no error is
    // logged.
    if (!autoAirWall.enabled) return;
    engine::Transform* area = floor.get();
    if (!area) {
        engine::Log::error("PuzzleLevel on \"" + object().name() +
                           "\": air walls are enabled but no floor is set; no walls raised");
        return;
    }
    AirWalls::Raise(
        transform(),
        AirWalls::Layout(autoAirWall, area->position(), area->localScale(), kLevelWallEdge),
        autoAirWall.airWallHeight, true);
}

}  // namespace Tamsel
