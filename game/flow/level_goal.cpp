/*
 * Registers LevelGoal so that its goal text can be loaded.
 */
#include "game/flow/level_goal.h"

#include "engine/assets/registrar.h"

namespace {
const auto kRegistration =
    engine::Registrar<LevelGoal>("LevelGoal").field("goal", &LevelGoal::goal);
}  // namespace
