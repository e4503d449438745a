/*
 * Registers GameLevel by name, with no fields to load.
 */
#include "game/flow/game_level.h"

#include "engine/assets/registrar.h"

namespace {
const auto kRegistration = engine::Registrar<GameLevel>("GameLevel");
}  // namespace
