/*
 * Bakes the navigation mesh for the scene when the component starts. The agent's size and the
 * layers come from registered fields, so each level can set its own. The bake runs once and is not
 * repeated if the geometry changes later.
 */
#include "game/flow/level_navigation.h"

#include "engine/assets/registrar.h"
#include "engine/core/log.h"
#include "engine/nav/nav_world.h"

namespace {
const auto kRegistration = engine::Registrar<LevelNavigation>("LevelNavigation")
                               .field("layers", &LevelNavigation::layers)
                               .field("agentRadius", &LevelNavigation::agentRadius)
                               .field("agentHeight", &LevelNavigation::agentHeight);
}  // namespace

void LevelNavigation::onStart() {
    engine::NavBakeSettings settings;
    settings.agentRadius = agentRadius;
    settings.agentHeight = agentHeight;
    // A failed bake is only logged with the object's name; the level carries on.
    if (!runtime().system<engine::NavWorld>().bakeScene(settings, layers)) {
        engine::Log::error("LevelNavigation on \"" + object().name() +
                           "\": the navigation mesh could not be baked");
    }
}
